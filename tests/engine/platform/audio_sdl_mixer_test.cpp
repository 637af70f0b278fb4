/*
 * Runs the SDL_mixer backend against real mixer calls, with SDL's dummy driver standing in for a
 * sound card. The fixture generates two short WAV files and selects the driver; each test then
 * builds its own backend, whose first play opens the device. Results are read both from the
 * backend and straight from SDL_mixer, so the backend's own bookkeeping is checked against the
 * channels that really sound.
 */
#include "engine/media/AudioSdlMixerBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

using testing::TempDir;
using testing::warningCount;

// A mono 16-bit PCM WAV file holding `seconds` of a 440 Hz sine.
std::string sineWav(double seconds) {
    const uint32_t rate = 22050;
    // The cast drops a fractional sample: 0.05 s gives 1102.5, so 1102 samples and 2204 data
    // bytes.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    auto u32 = [&](uint32_t v) {
        // WAV fields are little-endian, so bytes are emitted lowest first, whatever the host's
        // byte order.
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        wav += static_cast<char>(v & 0xff);
        wav += static_cast<char>(v >> 8);
    };
    wav += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    // A peak of 8000 stays well inside 16 bits. The value goes through int16_t first, because
    // converting a negative double directly to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))));
    return wav;
}

// Effects are looped so that they are still sounding when checked: the dummy driver plays in
// real time, and nothing here may depend on how fast the test runs.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Must be set before the first play, since SDL reads it when audio starts. Overwriting
        // also undoes the bogus driver name that another test sets.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        tone = dir.write("tone.wav", sineWav(0.1));
        other = dir.write("other.wav", sineWav(0.05));
    }

    TempDir dir;
    std::string tone;
    std::string other;
};

TEST_F(SdlMixerBackendTest, EffectsPlayAndStopByIdUnderTheDummyDriver) {
    SdlMixerAudioBackend backend;
    EXPECT_FALSE(backend.isOpen());  // opened by the first play, not before
    backend.playEffect(1, tone, true);
    backend.playEffect(2, tone, true);
    backend.playEffect(3, other, true);
    ASSERT_TRUE(backend.isOpen());
    EXPECT_TRUE(backend.isEffectPlaying(1));
    EXPECT_TRUE(backend.isEffectPlaying(2));
    EXPECT_TRUE(backend.isEffectPlaying(3));

    backend.stopEffect(2);
    EXPECT_FALSE(backend.isEffectPlaying(2));
    EXPECT_TRUE(backend.isEffectPlaying(1));
    backend.stopEffect(2);   // again: nothing
    backend.stopEffect(99);  // never played: nothing
    backend.stopEffect(0);
    EXPECT_TRUE(backend.isEffectPlaying(1));
    EXPECT_TRUE(backend.isEffectPlaying(3));

    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(1));
    EXPECT_FALSE(backend.isEffectPlaying(3));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(SdlMixerBackendTest, StoppingAnEndedEffectSparesTheOneThatReusedItsChannel) {
    SdlMixerAudioBackend backend;
    backend.playEffect(1, tone, true);
    // Halting on channel -1 stops every channel behind the backend's back, leaving it with a stale
    // entry for effect 1.
    Mix_HaltChannel(-1);                 // effect 1 ends by itself, as far as the backend can tell
    backend.playEffect(2, other, true);  // takes the freed channel
    backend.stopEffect(1);
    EXPECT_TRUE(backend.isEffectPlaying(2));
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlMixerBackendTest, MusicPlaysUntilStoppedAndVolumesReachTheMixer) {
    SdlMixerAudioBackend backend;
    // Both volumes are set while the device is still closed, so the backend has to keep them and
    // apply them on opening.
    backend.setMusicVolume(0.5f);
    backend.setEffectsVolume(0);
    backend.playMusic(tone, true);
    EXPECT_TRUE(backend.isMusicPlaying());
    // Passing -1 reads the volume without changing it; 0.5 of the mixer's 128 is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    backend.playMusic(other, true);  // replaces
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.stopMusic();
    backend.setEffectsVolume(1);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

TEST_F(SdlMixerBackendTest, AnUndecodableFilePlaysNothingWithOneWarning) {
    std::string bad = dir.write("bad.mp3", "this is not audio at all");
    SdlMixerAudioBackend backend;
    backend.playEffect(1, bad, true);
    backend.playEffect(2, bad, false);
    backend.playMusic(bad, true);
    backend.playMusic(bad, true);
    EXPECT_FALSE(backend.isEffectPlaying(1));
    EXPECT_FALSE(backend.isMusicPlaying());
    // Four plays give two warnings: effects and music each report the file once, and repeats stay
    // quiet.
    EXPECT_EQ(testing::warningsContaining("undecodable sound \"" + bad + "\""), 2);  // chunk, music
    EXPECT_EQ(warningCount(), 2);
}

TEST_F(SdlMixerBackendTest, NoAudioDeviceMeansSilenceAfterOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixerAudioBackend backend;
    // This play tries to open the device and fails; the calls after it must neither crash nor warn
    // again.
    backend.playEffect(1, tone, true);
    backend.playMusic(tone, true);
    backend.stopEffect(1);
    backend.pauseAll();
    EXPECT_FALSE(backend.isOpen());
    EXPECT_FALSE(backend.isEffectPlaying(1));
    EXPECT_FALSE(backend.isMusicPlaying());
    EXPECT_EQ(warningCount(), 1);
}

}  // namespace
}  // namespace engine
