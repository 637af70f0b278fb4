// The cost of one whole frame of the game on the software renderer (what the headless host and
// the tests pay), for every screen and every transition: the menus, the language popup, the
// settings panel, the four activities step by step and the fades between the screens, at the
// design size and at a tall phone's size. The game is driven by the scripted visits of
// tests/scripts, cut into named steps; each frame a step runs (the director's step between
// beginFrame and endFrame) is timed, and the screens at rest are timed for --frames frames. The
// last table gives every case with its mean, median (p50), 99th percentile (p99), slowest frame
// and what the renderer drew a frame, each time also as a multiple of F (BenchSupport.h), measured
// around the case (after the case timed before it, and after it), and marks the cases whose p99
// is above the frame budget.
// The budget is a multiple of F, so that a loaded machine's slower frames do not count against
// the game: 8 ms on a quiet machine of the kind the figures of docs/performance.md come from.
//
//   frame_cost_bench [--case NAME] [--size WxH] [--frames N] [--whole-frames]
//
// NAME: only that case (the steps before it still run, untimed). WxH: only that window size
// (default: 768x1024 and 640x1136). N: frames of each case at rest (default 300).
//
// Frames run back to back, except that a frame which leaves work off the frame (BackgroundWork)
// is followed by the rest of its 1/60 s, as in a host.
//
// The renderer redraws a frame only where it differs from the last, so a frame costs what changed
// on screen; with --whole-frames every frame is drawn whole (what the drawing itself costs).
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ChainSupport.h"
#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/core/BackgroundWork.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"
#include "host/common/Script.h"

namespace {

constexpr double kBudgetMs = 8;
// 8 ms at F = 0.295 ms, the F of a quiet run on that machine (docs/performance.md).
constexpr double kBudgetF = 27;

// A step of a scenario: the frames of `name` (empty: not timed). It runs the scenario's script
// lines after the previous step's up to the first whose command is `until`, or, when `until` is
// null, `commands` of its own (the script's place stays), or, when both are null, the screen at
// rest for --frames frames.
struct Step {
    const char* name;
    const char* until = nullptr;
    const char* commands = nullptr;
};
Step span(const char* name, const char* until) { return {name, until, nullptr}; }
Step own(const char* name, const char* commands) { return {name, nullptr, commands}; }
Step rest(const char* name) { return {name, nullptr, nullptr}; }

// One session from the launch: the scripts (of tests/scripts, one after the other) and its steps.
struct Scenario {
    std::vector<const char*> scripts;
    std::vector<Step> steps;
};

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = {
        {{"menu_tour.txt"},
         {
             span("title-entrance", "wait 3.2"),  // the splash's frame, then the title comes in
             rest("title"),
             span("title-to-selection", "wait 1.6"),
             rest("activity-selection"),
             span("language-popup-opening", "wait 0.5"),
             rest("language-popup"),
             span("language-popup-drag", "wait 1"),       // the drag and the glide after it
             span("language-pick-to-title", "wait 3.2"),  // the title again, in Bosanski
             span("settings-opening", "wait 1.2"),
             rest("settings-open"),
             span("settings-share", "wait 0.5"),
         }},
        // The whole chain, each activity left by its next button, and home.
        {{"chain.txt", "chain_home.txt"},
         {
             span("", "wait 1.6"),
             span("selection-to-salon", "wait 1.6"),
             span("salon-entrance", "wait 3.3"),
             span("salon-shower", "up 600 600"),
             span("salon-shampoo", "up 536 760"),
             span("salon-rub", "up 500 500"),
             span("salon-cream", "up 500 500"),
             span("salon-next-page", "wait 1.1"),
             span("salon-dryer", "up 120 800"),
             span("salon-previous-page", "wait 1.1"),
             span("salon-shower", "up 600 600"),
             span("salon-next-page", "wait 1.1"),
             span("salon-scissors", "up 250 300"),
             span("salon-spray", "up 560 300"),
             span("salon-complete", "wait 0.3"),
             span("salon-to-spa", "wait 1.1"),
             span("spa-entrance", "wait 1.2"),
             span("spa-mask", "up 400 400"),  // page 1: the blue mask
             span("spa-shower", "up 400 500"),
             span("spa-towel", "up 471 747"),
             span("spa-next-page", "wait 1.2"),
             span("spa-mask", "up 400 400"),  // page 2: the pink mask
             span("spa-shower", "up 400 500"),
             span("spa-towel", "up 471 747"),
             span("spa-next-page", "wait 1.2"),
             span("spa-steam", "up 380 500"),  // page 3
             span("spa-towel", "up 471 747"),
             span("spa-next-page", "wait 1.2"),
             span("spa-slices", "up 497 515"),  // page 4
             span("spa-slices-shower", "up 400 600"),
             span("spa-towel", "up 471 747"),
             span("spa-next-page", "wait 1.2"),
             span("spa-tweezers", "up 320 657"),  // page 5
             span("spa-pimples", "up 300 300"),
             span("spa-complete", "wait 1.2"),
             span("spa-to-makeup", "wait 1.1"),
             span("makeup-entrance", "wait 3"),
             // Each category: its item panel opened and an item put on; then the panel closed.
             span("makeup-blush", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-earrings", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-lipstick", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-bar-page", "wait 1.1"),
             span("makeup-eye-colour", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-eye-shadow", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-bar-page", "wait 1.1"),
             span("makeup-eyelashes", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-eyebrows", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-hairstyle", "wait 0.9"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-bar-page", "wait 1.1"),
             span("makeup-dye", "wait 0.9"),
             span("makeup-dye-spray", "wait 0.2"),
             span("makeup-complete", "wait 1.5"),
             span("makeup-panel-close", "wait 0.7"),
             span("makeup-to-dressup", "wait 1.1"),
             span("dressup-entrance", "wait 3.3"),
             // Each category: opened and an item worn (the dress's is open from the start).
             span("dressup-dress", "wait 0.7"),
             span("dressup-hair", "wait 0.7"),
             span("dressup-top", "wait 0.7"),
             span("dressup-bottom", "wait 0.7"),  // with the item strip's second half
             span("dressup-bag", "wait 0.7"),
             span("dressup-hand-ring", "wait 0.7"),  // with the category strip's second half
             span("dressup-necklace", "wait 0.7"),
             span("dressup-earrings", "wait 0.7"),
             span("dressup-socks", "wait 0.7"),
             span("dressup-shoes", "wait 2.5"),
             span("dressup-finish", "wait 3.0"),
             span("dressup-share", "wait 0.5"),
             span("dressup-to-selection", "wait 1.6"),
             span("", "wait 1.5"),
             span("selection-to-title", "wait 1.6"),
         }},
        // The other ways in and out of the activities.
        {{"salon_visit.txt"},
         {
             span("", "wait 3.3"),
             own("salon-to-selection", "tap 60 955\nwait 1.6\nexpect-scene Level_Screen"),
         }},
        {{"spa_visit.txt"},
         {
             span("", "wait 1.6"),
             span("selection-to-spa", "wait 1.6"),
             span("", "wait 1.2"),
             own("spa-to-selection", "tap 60 960\nwait 1.6\nexpect-scene Level_Screen"),
         }},
        {{"makeup_visit.txt"},
         {
             span("", "wait 1.6"),  // the title, play
             span("selection-to-makeup", "wait 1.6"),
             span("", "wait 1.5"),  // the whole visit, to the completion
             span("", "wait 0.7"),  // the item panel closed
             span("makeup-to-selection", "wait 1.6"),
             span("selection-to-makeup-again", "wait 1.6"),  // built with the look just made
         }},
        {{"dressup_visit.txt"},
         {
             span("", "wait 1.6"),
             span("selection-to-dressup", "wait 1.6"),
             span("", "wait 3.3"),
             own("dressup-back", "back\nwait 1.6\nexpect-scene Level_Screen"),
         }},
    };
    return all;
}

struct Size {
    int width, height;
};

// What one case came to at one size.
struct Result {
    std::string name;
    Size size;
    std::vector<double> milliseconds;
    double floorMs = 0;  // F around the case
    engine::SdlRenderer::Stats drawn;
    std::string failure;  // the step did not run to its end
};

void add(engine::SdlRenderer::Stats& total, const engine::SdlRenderer::Stats& more) {
    total.copies += more.copies;
    total.rotatedCopies += more.rotatedCopies;
    total.geometryQuads += more.geometryQuads;
    total.fills += more.fills;
    total.skipped += more.skipped;
    total.pixels += more.pixels;
    total.occluded += more.occluded;
    total.unchanged += more.unchanged;
    total.damagedPixels += more.damagedPixels;
}

// The command part of a script line, without its comment and the blanks around it.
std::string commandOf(const std::string& line) {
    std::string command;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) break;
        command += line[i];
    }
    size_t first = command.find_first_not_of(" \t\r"), last = command.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : command.substr(first, last - first + 1);
}

// A scenario's scripts, read one after the other: the lines and the commands, without the
// screenshots and dumps (they would draw or write between the timed frames).
struct ScenarioScript {
    std::vector<std::string> lines;
    std::vector<host::ScriptCommand> commands;
};

bool readScenario(const Scenario& scenario, ScenarioScript& out, std::string& error) {
    std::string text;
    if (!bench::readScriptFiles({scenario.scripts.begin(), scenario.scripts.end()}, text, error))
        return false;
    host::Script script;
    host::ScriptError bad;
    if (!host::parseScript(text, script, bad)) {
        error = bad.text();
        return false;
    }
    for (host::ScriptCommand& command : script.commands)
        if (command.kind != host::ScriptCommand::Kind::Screenshot &&
            command.kind != host::ScriptCommand::Kind::Dump)
            out.commands.push_back(std::move(command));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.lines.push_back(line);
    return true;
}

class Runner {
public:
    Runner(std::string onlyCase, long restFrames, bool wholeFrames)
        : onlyCase_(std::move(onlyCase)), restFrames_(restFrames), wholeFrames_(wholeFrames) {}

    // Plays `scenario` at `size` up to its last step that is measured; false when it failed.
    bool play(const Scenario& scenario, Size size) {
        size_t last = scenario.steps.size();
        for (size_t i = 0; i < scenario.steps.size(); ++i)
            if (measured(scenario.steps[i])) last = i;
        if (last == scenario.steps.size()) return true;

        ScenarioScript script;
        std::string error;
        if (!readScenario(scenario, script, error)) return fail(scenario.scripts[0], size, error);

        host::SessionOptions options;
        options.width = size.width;
        options.height = size.height;
        options.language = "en";
        auto renderer = engine::SdlRenderer::createSoftware(size.width, size.height);
        renderer->setDamageRegion(!wholeFrames_);
        host::HostSession session(options, host::createDefaultApplication);
        session.setFrameRenderer(renderer.get());
        if (!session.start()) return fail(scenario.scripts[0], size, "the game did not start");
        engine::Log::setEcho(false);

        int doneLine = 0;  // the script's lines up to this one have run
        for (size_t i = 0; i <= last; ++i) {
            const Step& step = scenario.steps[i];
            host::Script part;
            if (step.until) {
                int untilLine = findLine(script.lines, doneLine, step.until);
                if (untilLine == 0)
                    return fail(step.name, size,
                                std::string("no line \"") + step.until + "\" left in the script");
                for (const host::ScriptCommand& command : script.commands)
                    if (command.line > doneLine && command.line <= untilLine)
                        part.commands.push_back(command);
                doneLine = untilLine;
            } else {
                std::string commands =
                    step.commands ? step.commands : "frames " + std::to_string(restFrames_);
                host::ScriptError bad;
                if (!host::parseScript(commands, part, bad))
                    return fail(step.name, size, bad.text());
            }
            if (!run(session, *renderer, step, size, part)) return false;
        }
        return true;
    }

    const std::vector<Result>& results() const { return results_; }
    const bench::Floor& floor() const { return floor_; }
    bool knows(const std::string& name) const {
        for (const Scenario& scenario : scenarios())
            for (const Step& step : scenario.steps)
                if (name == step.name) return true;
        return false;
    }

private:
    bool measured(const Step& step) const {
        return *step.name && (onlyCase_.empty() || onlyCase_ == step.name);
    }

    // The number of the first line after `after` whose command is `command`; 0 when none.
    static int findLine(const std::vector<std::string>& lines, int after, const char* command) {
        for (size_t i = size_t(after); i < lines.size(); ++i)
            if (commandOf(lines[i]) == command) return int(i) + 1;
        return 0;
    }

    Result& result(const std::string& name, Size size) {
        for (Result& r : results_)
            if (r.name == name && r.size.width == size.width && r.size.height == size.height)
                return r;
        results_.push_back({name, size, {}, 0, {}, {}});
        return results_.back();
    }

    bool fail(const std::string& name, Size size, const std::string& why) {
        result(name, size).failure = why;
        return false;
    }

    bool run(host::HostSession& session, engine::SdlRenderer& renderer, const Step& step, Size size,
             const host::Script& part) {
        std::ostringstream err;
        if (!measured(step)) {
            if (host::runScript(session, part, err) == host::kScriptOk) return true;
            return fail(*step.name ? step.name : "(untimed step)", size, err.str());
        }
        Result& into = result(step.name, size);
        renderer.resetStats();
        bench::Clock::time_point frameStart = bench::Clock::now();
        session.setFrameObserver([&] {
            into.milliseconds.push_back(bench::millisecondsSince(frameStart));
            // A frame that leaves work off the frame (a share's picture being written) is given
            // the rest of its 1/60 s before the next, as a host's frames are: that is the time
            // the work has before the next frame waits for it.
            if (!engine::BackgroundWork::shared().idle())
                std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
            frameStart = bench::Clock::now();
        });
        int code = host::runScript(session, part, err);
        session.setFrameObserver({});
        into.floorMs = floor_.bracket();
        add(into.drawn, renderer.stats());
        if (code == host::kScriptOk) return true;
        into.failure = err.str();
        return false;
    }

    std::string onlyCase_;
    long restFrames_;
    bool wholeFrames_;
    std::vector<Result> results_;
    bench::Floor floor_;
};

bool parseSize(const std::string& text, Size& size) {
    char x = 0, extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &x, &size.height, &extra) == 3 &&
           x == 'x' && size.width >= 1 && size.width <= 8192 && size.height >= 1 &&
           size.height <= 8192;
}

void printTable(const std::vector<Result>& results, const bench::Floor& floor) {
    std::printf("\n%s\n", floor.describe().c_str());
    std::printf("\n%-26s %-9s %6s %7s %7s %7s %7s %6s %6s %7s %7s %7s %7s %8s %9s %8s  %s\n",
                "case", "size", "frames", "mean", "p50", "p99", "max", "p50 F", "p99 F", "copies",
                "rotated", "sheared", "Mpixels", "occluded", "unchanged", "damagedM",
                ("p99 > " + std::to_string(int(kBudgetF)) + " F").c_str());
    int over = 0, overMs = 0;
    for (const Result& r : results) {
        std::string size = std::to_string(r.size.width) + "x" + std::to_string(r.size.height);
        if (r.milliseconds.empty()) {
            std::printf("%-26s %-9s  FAILED: %s\n", r.name.c_str(), size.c_str(),
                        r.failure.c_str());
            continue;
        }
        bench::Summary s = bench::summarize(r.milliseconds);
        const double frames = double(r.milliseconds.size());
        const bool above = s.p99 / r.floorMs > kBudgetF;
        over += above;
        overMs += s.p99 > kBudgetMs;
        std::printf(
            "%-26s %-9s %6zu %7.2f %7.2f %7.2f %7.2f %6.1f %6.1f %7.1f %7.1f %7.1f %7.2f %8.1f "
            "%9.1f %8.2f  %s%s\n",
            r.name.c_str(), size.c_str(), r.milliseconds.size(), s.mean, s.median, s.p99, s.max,
            s.median / r.floorMs, s.p99 / r.floorMs, double(r.drawn.copies) / frames,
            double(r.drawn.rotatedCopies) / frames, double(r.drawn.geometryQuads) / frames,
            double(r.drawn.pixels) / frames / 1e6, double(r.drawn.occluded) / frames,
            double(r.drawn.unchanged) / frames, double(r.drawn.damagedPixels) / frames / 1e6,
            above ? "OVER" : "", r.failure.empty() ? "" : "  (cut short)");
    }
    // over_budget counts by the ratio to F; over_8ms by the milliseconds alone.
    std::printf("RESULT cases=%zu over_budget=%d budget_f=%.0f over_8ms=%d%s\n", results.size(),
                over, kBudgetF, overMs, floor.resultFields().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--frames"}, {"--whole-frames"}, {"--case", "--size"});
    const long restFrames = options.number("--frames", 300);
    const std::string onlyCase = options.text("--case", "");
    std::vector<Size> sizes = {{768, 1024}, {640, 1136}};
    std::string error = options.error();
    if (error.empty() && restFrames < 1) error = "--frames is at least 1";
    if (error.empty() && options.has("--size")) {
        Size size{};
        if (parseSize(options.text("--size", ""), size))
            sizes = {size};
        else
            error = "--size is WxH, each side 1 to 8192";
    }
    Runner runner(onlyCase, restFrames, options.has("--whole-frames"));
    if (error.empty() && !onlyCase.empty() && !runner.knows(onlyCase))
        error = "no case \"" + onlyCase + "\"";
    if (!error.empty()) {
        std::fprintf(stderr, "frame_cost_bench: %s\n", error.c_str());
        return 2;
    }

    bool allRan = true;
    for (const Size& size : sizes)
        for (const Scenario& scenario : scenarios()) allRan = runner.play(scenario, size) && allRan;
    // One row per case and size, the sizes of a case together, in the order the cases come.
    std::vector<Result> ordered;
    for (const Result& r : runner.results()) {
        bool listed = false;
        for (const Result& o : ordered) listed = listed || o.name == r.name;
        if (listed) continue;
        for (const Result& same : runner.results())
            if (same.name == r.name) ordered.push_back(same);
    }
    printTable(ordered, runner.floor());
    return allRan ? 0 : 1;
}
