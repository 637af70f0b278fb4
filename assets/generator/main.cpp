// plumora-assetgen: writes every file the manifest lists into an output folder.
//
//   plumora-assetgen --manifest assets/manifest.txt --out build/assets
//                    [--jobs N] [--only FILE]... [--contact-sheet SHEET.png]
//
// Pictures are drawn in-process with cairo; sounds run espeak-ng, sox and lame; plists are
// written with libplist. Jobs run on a pool of worker threads. Each file is made in a private
// work folder and renamed into place only when it is complete, so a failed run never leaves a
// half-written file behind under its real name.

#include <cairo.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ContactSheet.h"
#include "Manifest.h"
#include "Plists.h"
#include "Png.h"
#include "Process.h"
#include "Recipes.h"
#include "Sounds.h"
#include "Text.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
    std::string manifest, out, sheet;
    // Empty means that every manifest entry is made.
    std::set<std::string> only;
    // 0 means that no number was given, and main then uses usableCores().
    unsigned jobs = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: plumora-assetgen --manifest FILE --out DIR [--jobs N] [--only FILE]...\n"
                 "                        [--contact-sheet SHEET.png]\n");
}

// Fails on an unknown flag, a flag without its value, or a missing manifest or output folder.
// Repeating --only adds names, while for the other flags the last value wins.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures `i` by reference and moves it onto the value, so the loop's own step then lands
        // on the next flag.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--manifest") {
            if (!value(o.manifest)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--contact-sheet") {
            if (!value(o.sheet)) return false;
        } else if (a == "--only") {
            if (!value(v)) return false;
            o.only.insert(v);
        } else if (a == "--jobs") {
            if (!value(v)) return false;
            // atoi gives 0 for text that is not a number, so "--jobs 0" and "--jobs x" both mean
            // one worker, not the automatic count.
            o.jobs = static_cast<unsigned>(std::max(1, std::atoi(v.c_str())));
        } else {
            return false;
        }
    }
    return !o.manifest.empty() && !o.out.empty();
}

bool checkEntry(const Entry& e, const Manifest& m, std::string& error) {
    switch (e.kind) {
        case Kind::Picture:
            return checkPicture(e, error);
        case Kind::Sound:
            return checkSound(e, error);
        case Kind::Particle:
            return checkParticle(e, m, error);
        case Kind::Strings:
            return checkStrings(e, error);
    }
    return false;
}

// A cairo context keeps its first error and ignores later drawing calls, so one status check after
// drawing covers them all, including a surface that could not be created. Both cairo objects are
// released on success and on failure.
bool makePicture(const Entry& e, const std::string& tmp, std::string& error) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
    cairo_t* cr = cairo_create(s);
    bool ok = drawPicture(e, cr, error);
    if (ok && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(cairo_status(cr));
        ok = false;
    }
    cairo_destroy(cr);
    if (ok) ok = writePng(s, tmp, error);
    cairo_surface_destroy(s);
    return ok;
}

// Runs the planned commands in order and stops at the first that fails. `tmp` is pointed at the
// plan's result only when all of them succeeded. The step logs go into the job's work folder and
// vanish with it.
bool makeSound(const Entry& e, const std::string& work, std::string& tmp, std::string& error) {
    SoundPlan plan;
    if (!planSound(e, work, plan, error)) return false;
    for (size_t i = 0; i < plan.commands.size(); ++i)
        if (!runCommand(plan.commands[i], work + "/step" + std::to_string(i) + ".log", error))
            return false;
    tmp = plan.result;
    return true;
}

// Like nproc: the cores this process may run on, not all the machine has.
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Expensive jobs first, so the pool does not end waiting on one long job.
int cost(const Entry& e) {
    // Only the order of these numbers matters, not their unit. A 1024 x 1024 picture costs 10 + 10
    // = 20, which is still behind any sound at 100.
    if (e.kind == Kind::Sound) return e.recipe == "music" ? 1000 : 100;
    if (e.kind == Kind::Picture) return 10 + e.width * e.height / 100000;
    return 1;
}

}  // namespace

namespace assetgen {
void warn(const std::string& message) {
    // The lock is shared by all callers, so warnings from several workers come out one at a time.
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    std::fprintf(stderr, "assetgen: warning: %s\n", message.c_str());
}
}  // namespace assetgen

// Exits with 2 for bad arguments, 1 for any other failure and 0 when everything was made.
int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        usage();
        return 2;
    }
    auto started = std::chrono::steady_clock::now();

    Manifest manifest;
    std::string error;
    if (!loadManifest(opt.manifest, manifest, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    // These pointers refer into manifest.entries, so the manifest must not change until the
    // workers are done.
    std::vector<const Entry*> todo;
    bool bad = false, needTools = false;
    for (const auto& e : manifest.entries) {
        // Every entry is checked, even those that --only leaves out, and the loop carries on after
        // an error so that one run reports them all.
        if (!checkEntry(e, manifest, error)) {
            std::fprintf(stderr, "assetgen: %s:%d: %s: %s\n", opt.manifest.c_str(), e.line,
                         e.file.c_str(), error.c_str());
            bad = true;
            continue;
        }
        if (!opt.only.empty() && !opt.only.count(e.file)) continue;
        todo.push_back(&e);
        needTools = needTools || e.kind == Kind::Sound;
    }
    for (const auto& name : opt.only)
        if (!manifest.find(name)) {
            std::fprintf(stderr, "assetgen: --only '%s' is not in the manifest\n", name.c_str());
            bad = true;
        }
    // The sound tools are required only when a sound is actually going to be made.
    if (needTools)
        for (const auto& tool : soundTools())
            if (!onPath(tool)) {
                std::fprintf(stderr, "assetgen: '%s' is not installed (run scripts/setup)\n",
                             tool.c_str());
                bad = true;
            }
    // Up to here nothing has been written to the output folder, so a bad manifest leaves it
    // untouched.
    if (bad) return 1;

    std::error_code ec;
    fs::create_directories(opt.out, ec);
    // The work folder lies inside the output folder because a rename cannot cross file systems.
    // Anything left there by an interrupted run is removed first.
    const fs::path workRoot = fs::path(opt.out) / ".assetgen-work";
    fs::remove_all(workRoot, ec);
    fs::create_directories(workRoot, ec);
    // Each call resets `ec`, so this tests the last one. That is enough, since the work folder
    // cannot be created if the output folder could not.
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", workRoot.c_str(),
                     ec.message().c_str());
        return 1;
    }

    // The stable sort keeps manifest order among jobs of equal cost.
    std::stable_sort(todo.begin(), todo.end(),
                     [](const Entry* a, const Entry* b) { return cost(*a) > cost(*b); });
    std::atomic<size_t> next{0};
    std::mutex failMutex;
    std::vector<std::string> failures;
    auto worker = [&] {
        // fetch_add hands each index to exactly one worker, and a worker stops at its first index
        // past the end. With 3 jobs and 2 workers the counter finishes at 5.
        for (size_t i; (i = next.fetch_add(1)) < todo.size();) {
            const Entry& e = *todo[i];
            fs::path work = workRoot / std::to_string(i);
            std::error_code wec;
            fs::create_directories(work, wec);
            // The default result path; makeSound replaces it with its own.
            std::string err, tmp = (work / "out").string();
            bool ok = !wec;
            if (!ok) err = "cannot create " + work.string() + ": " + wec.message();
            if (ok) {
                switch (e.kind) {
                    case Kind::Picture:
                        ok = makePicture(e, tmp, err);
                        break;
                    case Kind::Sound:
                        ok = makeSound(e, work.string(), tmp, err);
                        break;
                    case Kind::Particle:
                        ok = writeParticle(e, tmp, err);
                        break;
                    case Kind::Strings:
                        ok = writeStrings(e, tmp, err);
                        break;
                }
            }
            if (ok) {
                // The rename replaces an older file of the same name, and it is reached only after
                // the new one is complete.
                fs::rename(tmp, fs::path(opt.out) / e.file, wec);
                if (wec) {
                    ok = false;
                    err = "cannot move into place: " + wec.message();
                }
            }
            if (!ok) {
                // `failures` is shared by all workers and is written only under this lock.
                std::lock_guard<std::mutex> lock(failMutex);
                failures.push_back("\"" + e.file + "\" (manifest line " + std::to_string(e.line) +
                                   "): " + err);
            }
            fs::remove_all(work, wec);
        }
    };
    unsigned n = opt.jobs ? opt.jobs : usableCores();
    // There are never more workers than jobs, but at least one, even for an empty list.
    n = std::min<unsigned>(n, std::max<size_t>(1, todo.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
    // After the joins no worker is left, so `failures` can be read without the lock and the work
    // folder removed.
    for (auto& t : pool) t.join();
    fs::remove_all(workRoot, ec);

    // Workers finish in varying order; sorting makes the report the same from run to run.
    std::sort(failures.begin(), failures.end());
    for (const auto& f : failures) std::fprintf(stderr, "assetgen: failed: %s\n", f.c_str());

    int rc = failures.empty() ? 0 : 1;
    // The sheet is made only when every job succeeded, and it is given the whole manifest even if
    // --only narrowed the run.
    if (rc == 0 && !opt.sheet.empty() && !writeContactSheet(manifest, opt.out, opt.sheet, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        rc = 1;
    }
    // This has to wait until the workers and the contact sheet are finished, as nothing may use
    // the fonts afterwards.
    shutdownText();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (rc == 0)
        std::printf("assetgen: %zu files in %s (%.1f s, %u workers)\n", todo.size(),
                    opt.out.c_str(), secs, n);
    else
        std::fprintf(stderr, "assetgen: %zu of %zu files failed\n", failures.size(), todo.size());
    return rc;
}
