/*
 * Checks the shared Audio object, which sits between game code and a replaceable backend. Calls go
 * in by file name; Audio logs them with the frame time, resolves names through FileUtils, clamps
 * volumes and passes on what can be played. The tests look at both ends: the log Audio keeps, and
 * the calls that arrive at a recording backend. Shared state is reset around each test, and the
 * search path is a temporary directory with two small files.
 */
#include "engine/media/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/media/AudioNullBackend.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

using testing::TempDir;
using testing::warningsContaining;

// Writes down what reaches the backend, as "op arg…" strings.
class ScriptBackend : public AudioBackend {
public:
    explicit ScriptBackend(std::vector<std::string>* calls) : calls_(calls) {}
    void playMusic(const std::string& path, bool loop) override {
        add("playMusic " + path + (loop ? " loop" : ""));
        // Tracked from the calls alone, so music counts as playing until a stop arrives, looped or
        // not.
        playing_ = true;
    }
    void stopMusic() override {
        add("stopMusic");
        playing_ = false;
    }
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float v) override { add("musicVolume " + std::to_string(v)); }
    void playEffect(uint32_t id, const std::string& path, bool loop) override {
        add("playEffect " + std::to_string(id) + " " + path + (loop ? " loop" : ""));
    }
    void stopEffect(uint32_t id) override { add("stopEffect " + std::to_string(id)); }
    void stopAllEffects() override { add("stopAllEffects"); }
    void setEffectsVolume(float v) override { add("effectsVolume " + std::to_string(v)); }
    void pauseAll() override { add("pauseAll"); }
    void resumeAll() override { add("resumeAll"); }

private:
    void add(std::string call) { calls_->push_back(std::move(call)); }
    // Borrowed from the test, which goes on reading the list after ownership of the backend has
    // moved into Audio.
    std::vector<std::string>* calls_;
    bool playing_ = false;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Log entries are compared with exact times, so the clock has to start at zero.
        FrameClock::reset();
        FileUtils::reset();
        FileUtils::shared().setSearchPaths({dir.str()});
        // The two spaces are deliberate: names must come through unchanged. The content is not
        // real audio, as no backend used here decodes it.
        dir.write("MAIN  SCREEN.mp3", "music");
        dir.write("Other button.mp3", "click");
        // Tests compare the whole log and expect ids from 1, so nothing may remain from an earlier
        // test.
        Audio::reset();
    }
    void TearDown() override {
        Audio::reset();
        FileUtils::reset();
        FrameClock::reset();
    }
    static Audio& audio() { return Audio::shared(); }

    TempDir dir;
};

TEST_F(AudioTest, EveryCallIsLoggedWithTheFrameTime) {
    audio().playMusic("MAIN  SCREEN.mp3", true);
    audio().setMusicVolume(0);
    // Everything logged from here on carries time 1.0, the two calls above 0.0.
    FrameClock::advance(1.0);
    uint32_t click = audio().playEffect("Other button.mp3");
    audio().stopEffect(click);
    audio().stopAllEffects();
    audio().setEffectsVolume(1);
    audio().pauseAll();
    audio().resumeAll();
    audio().stopMusic();

    // The columns are time, call, file, effect id, loop flag and volume. A column that does not
    // apply to a call stays empty, zero or false.
    const std::vector<AudioLogEntry> expected = {
        {0.0, "playMusic", "MAIN  SCREEN.mp3", 0, true, 0},
        {0.0, "musicVolume", "", 0, false, 0},
        {1.0, "playEffect", "Other button.mp3", click, false, 0},
        {1.0, "stopEffect", "", click, false, 0},
        {1.0, "stopAllEffects", "", 0, false, 0},
        {1.0, "effectsVolume", "", 0, false, 1},
        {1.0, "pauseAll", "", 0, false, 0},
        {1.0, "resumeAll", "", 0, false, 0},
        {1.0, "stopMusic", "", 0, false, 0},
    };
    EXPECT_EQ(audio().log(), expected);
}

TEST_F(AudioTest, EffectIdsIncreaseFromOneAndMissingFilesStillGetOne) {
    std::vector<std::string> calls;
    audio().setBackend(std::make_unique<ScriptBackend>(&calls));
    // Installing a backend already sends it the current volumes; clearing leaves only the calls
    // made below.
    calls.clear();

    EXPECT_EQ(audio().playEffect("Other button.mp3"), 1u);
    // A missing file still uses up an id, so the caller gets a distinct handle and the next effect
    // that exists is 4, not 2.
    EXPECT_EQ(audio().playEffect("no such.mp3", true), 2u);
    EXPECT_EQ(audio().playEffect("no such.mp3"), 3u);
    EXPECT_EQ(audio().playEffect("Other button.mp3", true), 4u);

    // Only files that exist reach the backend, by full path; a miss is one warning.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"playEffect 1 " + (dir / "Other button.mp3"),
                                        "playEffect 4 " + (dir / "Other button.mp3") + " loop"}));
    EXPECT_EQ(FileUtils::shared().missingFiles(), std::vector<std::string>{"no such.mp3"});
    EXPECT_EQ(warningsContaining("missing sound \"no such.mp3\""), 1);
    // The log keeps the request even though the backend never saw it.
    EXPECT_EQ(audio().log()[1].file, "no such.mp3");
    EXPECT_EQ(audio().log()[1].id, 2u);
}

TEST_F(AudioTest, VolumesAreClampedKeptAndAppliedToANewBackend) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float asked, kept;
    };
    // NaN needs its own case because it fails every ordered comparison, so a plain min/max clamp
    // can let it through. It is kept as 0, the silent end of the range.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{2, 1}, Case{nan, 0}, Case{1, 1}}) {
        audio().setMusicVolume(c.asked);
        audio().setEffectsVolume(c.asked);
        EXPECT_EQ(audio().musicVolume(), c.kept);
        EXPECT_EQ(audio().effectsVolume(), c.kept);
        // The log holds the clamped value, not the one asked for: 2 is logged as 1.
        EXPECT_EQ(audio().log().back().volume, c.kept);
    }

    // Two different values, so that swapping music and effects would show. The strings below have
    // six decimals because std::to_string prints floats that way.
    audio().setMusicVolume(0);
    audio().setEffectsVolume(0.25f);
    std::vector<std::string> calls;
    audio().setBackend(std::make_unique<ScriptBackend>(&calls));
    EXPECT_EQ(calls, (std::vector<std::string>{"musicVolume 0.000000", "effectsVolume 0.250000"}));
}

TEST_F(AudioTest, MusicFromAMissingFileReplacesTheOldTrackWithSilence) {
    std::vector<std::string> calls;
    audio().setBackend(std::make_unique<ScriptBackend>(&calls));
    calls.clear();

    EXPECT_FALSE(audio().isMusicPlaying());
    audio().playMusic("MAIN  SCREEN.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    // The new track does not exist, so the backend is told to stop instead of being left on the
    // old one. The " loop" expected below also shows that music loops by default, unlike effects.
    audio().playMusic("LEVEL SCREEN.mp3");
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(calls, (std::vector<std::string>{"playMusic " + (dir / "MAIN  SCREEN.mp3") + " loop",
                                               "stopMusic"}));
    EXPECT_EQ(warningsContaining("missing sound \"LEVEL SCREEN.mp3\""), 1);
}

TEST_F(AudioTest, TheSilentBackendTracksMusicAsEndless) {
    // Audio::reset leaves the silent backend in place. It has no track length to run out, so even
    // unlooped music plays until stopped.
    audio().playMusic("MAIN  SCREEN.mp3", false);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
}

}  // namespace
}  // namespace engine
