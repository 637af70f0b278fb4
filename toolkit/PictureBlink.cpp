#include "toolkit/PictureBlink.h"

#include <string>
#include <vector>

#include "engine/action/Actions.h"

using namespace engine;

namespace plumora {

namespace {
// The shut eyes are a one-frame animation of this length, which keeps its picture.
constexpr float kShutSeconds = 0.1f;

void ShowFrames(Sprite* eye, std::vector<std::string> files, float seconds) {
    eye->stopAllActions();
    eye->runAction(Animate::create(Animation::createWithFiles(files, seconds)));
}
}  // namespace

void PictureBlink::start(float every) {
    // Scheduling a pending key keeps its old timer: the old one goes first.
    owner_->unschedule(timerKey_);
    owner_->schedule(
        timerKey_, [this](float) { blink(); }, every);
}

void PictureBlink::blink() { ShowFrames(eye_, {closed_, open_}, kClosedSeconds); }

void PictureBlink::close() {
    owner_->unschedule(timerKey_);
    ShowFrames(eye_, {closed_}, kShutSeconds);
}

}  // namespace plumora
