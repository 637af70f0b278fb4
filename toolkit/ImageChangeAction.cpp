/*
 * Changes a sprite's picture after a wait by handing the work to a second action on the same
 * target. This action only keeps the time for the sequence around it, while the one it starts
 * waits equally long and then plays a one-frame animation.
 */
#include "toolkit/ImageChangeAction.h"

#include "engine/action/Animate.h"
#include "engine/action/Composite.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Node.h"
#include "toolkit/EntryActions.h"

namespace plumora {

using namespace engine;

ImageChangeAction* ImageChangeAction::create(const std::string& fileName, float duration) {
    return makeAutoreleased<ImageChangeAction>(fileName, duration);
}

ImageChangeAction* ImageChangeAction::create(const std::string& fileName) {
    return makeAutoreleased<ImageChangeAction>(fileName);
}

bool ImageChangeAction::init(const std::string& file, float duration) {
    fileName = file;
    return initWithDuration(ToolkitSeconds(duration));
}

void ImageChangeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // The previous picture is not put back when the animation ends.
    Animation* animation = Animation::createWithFiles({fileName}, kFrameSeconds);
    // With a duration of 0.5 s the inner sequence lasts 0.5 + 0.1 = 0.6 s, so it outlives this
    // action.
    target->runAction(
        Sequence::create({DelayTime::create(getDuration()), Animate::create(animation)}));
}

void ImageChangeAction::stop() { ActionInterval::stop(); }

// The copy gets the file and duration only, not the progress of a running action.
ImageChangeAction* ImageChangeAction::clone() const { return create(fileName, getDuration()); }

}  // namespace plumora
