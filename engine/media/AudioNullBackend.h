#pragma once

#include "engine/media/AudioBackend.h"

namespace engine {

// Silence, for machines without sound and for tests. Music counts as playing from playMusic to
// stopMusic, as if every track were endless.
class NullAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override { musicPlaying_ = true; }
    void stopMusic() override { musicPlaying_ = false; }
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float) override {}
    void playEffect(uint32_t, const std::string&, bool) override {}
    void stopEffect(uint32_t) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void pauseAll() override {}
    void resumeAll() override {}

private:
    bool musicPlaying_ = false;
};

}  // namespace engine
