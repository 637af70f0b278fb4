/*
 * Turns the game's sound calls into a log entry followed by a backend call. File names are
 * resolved between the two, so a missing file is still logged but never reaches the backend.
 * Volumes are kept here as well, which lets a replacement backend take them over. Silence stands
 * in where no backend is given.
 */
#include "engine/media/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameClock.h"
#include "engine/media/AudioNullBackend.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// std::clamp would pass NaN through, as its comparisons are all false; here it becomes 0.
// Otherwise 1.5 gives 1 and -2 gives 0.
float clampVolume(float volume) { return std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f); }

}  // namespace

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

Audio& Audio::shared() {
    static Audio instance;
    return instance;
}

void Audio::reset() { shared() = Audio(); }

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    // The new backend has been given no track, so no music counts as found until the next
    // playMusic.
    musicFound_ = false;
}

void Audio::record(AudioLogEntry entry) {
    entry.time = FrameClock::now();
    log_.push_back(std::move(entry));
}

void Audio::playMusic(const std::string& file, bool loop) {
    record({.op = "playMusic", .file = file, .loop = loop});
    std::string path = FileUtils::shared().locate(file, "sound");
    musicFound_ = !path.empty();
    if (musicFound_)
        backend_->playMusic(path, loop);
    else
        backend_->stopMusic();  // the old track is replaced, by silence
}

void Audio::stopMusic() {
    record({.op = "stopMusic"});
    backend_->stopMusic();
}

// stopMusic leaves musicFound_ as it was, so after a stop the backend's answer decides.
bool Audio::isMusicPlaying() const { return musicFound_ && backend_->isMusicPlaying(); }

void Audio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record({.op = "musicVolume", .volume = musicVolume_});
    backend_->setMusicVolume(musicVolume_);
}

uint32_t Audio::playEffect(const std::string& file, bool loop) {
    // Counted up before the lookup, so a missing file uses up an id too.
    uint32_t id = ++lastEffectId_;
    record({.op = "playEffect", .file = file, .id = id, .loop = loop});
    std::string path = FileUtils::shared().locate(file, "sound");
    if (!path.empty()) backend_->playEffect(id, path, loop);
    return id;
}

void Audio::stopEffect(uint32_t id) {
    record({.op = "stopEffect", .id = id});
    backend_->stopEffect(id);
}

void Audio::stopAllEffects() {
    record({.op = "stopAllEffects"});
    backend_->stopAllEffects();
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record({.op = "effectsVolume", .volume = effectsVolume_});
    backend_->setEffectsVolume(effectsVolume_);
}

void Audio::pauseAll() {
    record({.op = "pauseAll"});
    backend_->pauseAll();
}

void Audio::resumeAll() {
    record({.op = "resumeAll"});
    backend_->resumeAll();
}

}  // namespace engine
