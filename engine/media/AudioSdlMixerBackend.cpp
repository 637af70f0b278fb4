/*
 * Plays music and effects through SDL_mixer, opening the device when something is first played.
 * open() moves the state from Closed to Open or Failed once; the other calls touch the mixer only
 * when Open. Volumes set earlier are stored and applied on opening. Decoded effects stay cached
 * until destruction, and a table indexed by mixer channel links each effect id to its channel.
 */
#include "engine/media/AudioSdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Scales 0..1 to the mixer's 0..128, rounding to nearest: 0.5 gives 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (state_ != State::Open) return;
    // Playback is halted before the music and chunks are freed, and they are freed before the
    // device closes, since the mixer reads from them while playing.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::open() {
    if (state_ != State::Closed) return state_ == State::Open;
    // Failed is set in advance, so both early returns leave it in place and later plays neither
    // retry nor warn again.
    state_ = State::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning("no audio device (%s): playing silence", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning("cannot open the audio device (%s): playing silence", Mix_GetError());
        // Undone here because the destructor cleans up only in the Open state.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3);  // a failure shows up as an undecodable file
    // Sized by what the mixer really allocated, so a channel number indexes the table directly.
    channels_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), Channel{});
    Mix_VolumeMusic(musicVolume_);
    Mix_Volume(-1, effectsVolume_);
    state_ = State::Open;
    return true;
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open()) return;
    // The old track goes before the new one loads, so a failed load leaves silence and a null
    // music_.
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        if (failedMusic_.insert(path).second)
            Log::warning("undecodable sound \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    // Music loop counts 0 and 1 both play once; -1 repeats until halted.
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        Log::warning("cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    if (state_ != State::Open || !music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    return state_ == State::Open && music_ && Mix_PlayingMusic();
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = mixerVolume(volume);
    if (state_ == State::Open) Mix_VolumeMusic(musicVolume_);
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());  // decodes MP3 as well
    if (!chunk) Log::warning("undecodable sound \"%s\": %s", path.c_str(), Mix_GetError());
    // A null is stored too, so a bad file is decoded and warned about only once.
    chunks_.emplace(path, chunk);
    return chunk;
}

void SdlMixerAudioBackend::playEffect(uint32_t id, const std::string& path, bool loop) {
    if (!open()) return;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return;
    // Channel -1 asks for any free one; with all of them busy the call returns -1 and the effect
    // is dropped.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) {
        Log::debug("effect \"%s\" not played: %s", path.c_str(), Mix_GetError());
        return;
    }
    channels_[static_cast<size_t>(channel)] = {id, chunk};
}

int SdlMixerAudioBackend::channelOf(uint32_t id) const {
    // Unused table entries hold id 0, so looking for 0 would match one of them.
    if (id == 0 || state_ != State::Open) return -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].id != id) continue;
        // The channel may have finished, or been reused by a sound that bypassed this backend.
        int channel = static_cast<int>(i);
        // Entries are not cleared when an effect ends by itself, and the mixer still reports a
        // finished channel's last chunk, so both tests are needed.
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == channels_[i].chunk) return channel;
        return -1;
    }
    return -1;
}

void SdlMixerAudioBackend::stopEffect(uint32_t id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<size_t>(channel)] = Channel{};
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (state_ != State::Open) return;
    Mix_HaltChannel(-1);
    channels_.assign(channels_.size(), Channel{});
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    if (state_ == State::Open) Mix_Volume(-1, effectsVolume_);
}

void SdlMixerAudioBackend::pauseAll() {
    if (state_ != State::Open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeAll() {
    if (state_ != State::Open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isEffectPlaying(uint32_t id) const { return channelOf(id) >= 0; }

}  // namespace engine
