// The game drawn frame after frame by a renderer that redraws only where a frame changed gives
// the pixels of every frame drawn whole.
#include <SDL.h>

#include <cstring>
#include <sstream>

#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "tests/game/screens/ScreensTest.h"

using namespace engine;
using namespace plumora;

namespace {

using RedrawTest = ScreensTest;

// Rows of the two surfaces that differ.
int differingRows(SDL_Surface* a, SDL_Surface* b) {
    int rows = 0;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                        size_t(a->w) * sizeof(uint32_t)) != 0)
            ++rows;
    return rows;
}

// The chain's script, its waits cut into steps of at most `step` frames, screenshots and dumps
// left out.
host::Script chainInSteps(long step) {
    std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "../../scripts/chain.txt");
    std::ostringstream text;
    text << file.rdbuf();
    host::Script script, steps;
    host::ScriptError error;
    EXPECT_TRUE(host::parseScript(text.str(), script, error)) << error.text();
    for (const host::ScriptCommand& command : script.commands) {
        if (command.kind == host::ScriptCommand::Kind::Screenshot ||
            command.kind == host::ScriptCommand::Kind::Dump)
            continue;
        if (command.kind != host::ScriptCommand::Kind::Frames) {
            steps.commands.push_back(command);
            continue;
        }
        for (long left = command.frames; left > 0; left -= step) {
            host::ScriptCommand part = command;
            part.frames = std::min(left, step);
            steps.commands.push_back(part);
        }
    }
    return steps;
}

}  // namespace

TEST_F(RedrawTest, TheWholeChainDrawnWhereItChangedEqualsItDrawnWhole) {
    // A small window keeps the test quick; the draw list works in pixels whatever the size.
    constexpr int kW = 96, kH = 128;
    boot(kW, kH);
    auto drawn = SdlRenderer::createSoftware(kW, kH);
    auto whole = SdlRenderer::createSoftware(kW, kH);
    whole->setDamageRegion(false);
    session().setFrameRenderer(drawn.get());
    auto& director = Director::shared();
    int compared = 0, differing = 0;
    for (const host::ScriptCommand& command : chainInSteps(30).commands) {
        std::ostringstream err;
        host::Script one;
        one.commands = {command};
        ASSERT_EQ(host::runScript(session(), one, err), host::kScriptOk)
            << "line " << command.line << ": " << err.str();
        whole->beginFrame(director.getWinSize());
        director.drawScene(*whole);
        whole->endFrame();
        int rows = differingRows(drawn->surface(), whole->surface());
        if (rows != 0 && differing++ < 5)
            ADD_FAILURE() << "line " << command.line << ": " << rows << " rows differ";
        ++compared;
    }
    EXPECT_EQ(differing, 0) << "of " << compared;
    const SdlRenderer::Stats& stats = drawn->stats();
    EXPECT_GT(stats.partialRedraws, stats.wholeRedraws);  // most frames change only in part
    session().setFrameRenderer(nullptr);
}
