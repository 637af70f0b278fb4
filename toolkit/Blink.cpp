/*
 * Runs one endless loop on each eye node, all with the same waits, so that the closed picture
 * shows while the open ones hide.
 */
#include "toolkit/Blink.h"

#include "engine/action/Actions.h"

namespace plumora {

using namespace engine;

namespace {
constexpr float kClosedSeconds = 0.5f;

// `wait` seconds, `during` for kClosedSeconds, `after` and `rest` seconds, for ever.
Action* Loop(float wait, FiniteTimeAction* during, FiniteTimeAction* after, float rest) {
    // With `wait` 2 and `rest` 1 a round lasts 2 + 0.5 + 1 = 3.5 s, and the eyes stay open for 3 s
    // between blinks.
    return RepeatForever::create(
        Sequence::create({DelayTime::create(wait), during, DelayTime::create(kClosedSeconds), after,
                          DelayTime::create(rest)}));
}
}  // namespace

void Blink(Node* closed, std::initializer_list<Node*> open, float wait, float rest) {
    // Visibility is first set after `wait`, so the closed node must already be hidden when this is
    // called.
    closed->runAction(Loop(wait, Show::create(), Hide::create(), rest));
    for (Node* eye : open) eye->runAction(Loop(wait, Hide::create(), Show::create(), rest));
}

}  // namespace plumora
