#pragma once

#include <string>

#include "engine/media/Audio.h"
#include "engine/scene/Node.h"

namespace plumora {

// A sound that touch moves would start on every move. It starts only while its guard is down,
// raises the guard and keeps its id; the guard comes down again by the one-shot callback
// `resetKey` of the owner after `resetSeconds` (the sound plays on), or, with no reset time,
// only when the sound is stopped.
struct GuardedSound {
    const char* file;
    bool looped;
    float resetSeconds;  // 0: the guard stays up until StopGuardedSound
    const char* resetKey;
};

// True when the sound was started.
template <typename Flag>
bool StartGuardedSound(engine::Node& owner, Flag& guard, unsigned& id, const GuardedSound& sound) {
    if (guard) return false;
    guard = true;
    id = engine::Audio::shared().playEffect(sound.file, sound.looped);
    // A reset still pending from an earlier sound must not lower the guard under this one.
    owner.unschedule(sound.resetKey);
    if (sound.resetSeconds > 0)
        owner.scheduleOnce(
            sound.resetKey, [&guard](float) { guard = false; }, sound.resetSeconds);
    return true;
}

// Stops the sound `id` and lowers its guard.
template <typename Flag>
void StopGuardedSound(engine::Node& owner, Flag& guard, unsigned id, const char* resetKey) {
    guard = false;
    owner.unschedule(resetKey);
    engine::Audio::shared().stopEffect(id);
}

}  // namespace plumora
