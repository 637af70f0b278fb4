#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/media/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Real sound through SDL2_mixer. The device opens on the first play; if it cannot be opened
// (no driver) everything stays silent after one warning. An undecodable file warns once and
// plays nothing. All Mix_* calls happen on the calling thread.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    void playEffect(uint32_t id, const std::string& path, bool loop) override;
    void stopEffect(uint32_t id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    void pauseAll() override;
    void resumeAll() override;

    // True while the effect with this id is still sounding (or paused).
    bool isEffectPlaying(uint32_t id) const;
    // False until the first play, and after the device failed to open.
    bool isOpen() const { return state_ == State::Open; }

private:
    enum class State { Closed, Open, Failed };
    struct Channel {
        uint32_t id = 0;  // the effect last started on this channel
        Mix_Chunk* chunk = nullptr;
    };

    bool open();
    Mix_Chunk* chunkFor(const std::string& path);
    int channelOf(uint32_t id) const;  // -1 when the effect is no longer on its channel

    State state_ = State::Closed;
    int musicVolume_ = 128;
    int effectsVolume_ = 128;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;  // null for files that failed to decode
    std::vector<Channel> channels_;
    std::set<std::string> failedMusic_;  // warned about once
};

}  // namespace engine
