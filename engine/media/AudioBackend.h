#pragma once

#include <cstdint>
#include <string>

namespace engine {

// What plays sound. The Audio facade resolves file names, hands out effect ids and keeps the
// volumes; a backend only receives full paths of files that exist, and volumes in 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Replaces any music that is playing.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // `id` is new and unique. Stopping an id that ended, was stopped or never played does nothing.
    virtual void playEffect(uint32_t id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(uint32_t id) = 0;
    virtual void stopAllEffects() = 0;
    // Applies at once, to effects already playing too.
    virtual void setEffectsVolume(float volume) = 0;

    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

}  // namespace engine
