#include "toolkit/SoundCueAction.h"

#include "engine/media/Audio.h"
#include "toolkit/EntryActions.h"

namespace plumora {

using namespace engine;

SoundCueAction* SoundCueAction::create(const std::string& fileName, float duration) {
    return makeAutoreleased<SoundCueAction>(fileName, duration);
}

bool SoundCueAction::init(const std::string& file, float duration) {
    fileName = file;
    return initWithDuration(ToolkitSeconds(duration));
}

void SoundCueAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A cue owns one playing effect at a time: a restart without a stop ends the old one first.
    if (playing_) Audio::shared().stopEffect(soundId);
    soundId = Audio::shared().playEffect(fileName, false);
    playing_ = true;
}

void SoundCueAction::stop() {
    ActionInterval::stop();
    // A second stop, or a stop before the first start, ends here, so an id this cue no longer owns
    // is not stopped.
    if (!playing_) return;
    playing_ = false;
    Audio::shared().stopEffect(soundId);
}

SoundCueAction* SoundCueAction::reverse() const { return create(fileName, getDuration()); }

SoundCueAction* SoundCueAction::clone() const { return create(fileName, getDuration()); }

}  // namespace plumora
