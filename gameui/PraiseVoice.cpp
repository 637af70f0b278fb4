/*
 * Keeps voices from overlapping by means of two timers on the owner. Whatever is heard passes
 * through hold, which marks the voice busy and schedules free; free then falls quiet or starts the
 * one waiting file. Busy time is the length the caller gives, not what the audio engine reports.
 */
#include "gameui/PraiseVoice.h"

#include "app/Compliments.h"
#include "app/Screen.h"
#include "engine/scene/Node.h"

namespace plumora {

namespace {
constexpr const char* kComplimentKey = "playRandomCompliment";
constexpr const char* kFreeKey = "freeVoice";
}  // namespace

void PraiseVoice::queueCompliment(float delay) {
    cancelCompliment();
    owner_.scheduleOnce(
        kComplimentKey, [this](float) { playCompliment(); }, delay);
}

void PraiseVoice::cancelCompliment() { owner_.unschedule(kComplimentKey); }

void PraiseVoice::playCompliment() {
    // The compliment is drawn whether or not it is spoken, so the random source runs the same.
    const Compliment* voice = RandomCompliment();
    if (!voice || busy()) return;
    play(voice->file, voice->seconds);
}

void PraiseVoice::playWhenFree(const char* file, float seconds) {
    if (busy()) {
        // There is one waiting place: a later request replaces an earlier one. The pointer is
        // stored, so the name must stay valid until then.
        waiting_ = file;
        waitingSeconds_ = seconds;
        return;
    }
    play(file, seconds);
}

void PraiseVoice::holdFor(float seconds) { hold(1, seconds); }

void PraiseVoice::play(const char* file, float seconds) { hold(PlayEffect(file), seconds); }

void PraiseVoice::hold(unsigned id, float seconds) {
    id_ = id;
    // The new length counts from now: holdFor(5) called one second into a three-second voice ends
    // the busy time at second six.
    owner_.unschedule(kFreeKey);
    owner_.scheduleOnce(
        kFreeKey, [this](float) { free(); }, seconds);
}

void PraiseVoice::free() {
    id_ = 0;
    if (!waiting_) return;
    const char* file = waiting_;
    // Emptied before playing, or the same file would start again each time it ended.
    waiting_ = nullptr;
    play(file, waitingSeconds_);
}

}  // namespace plumora
