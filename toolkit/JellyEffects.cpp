/*
 * Puts an endless grow-and-shrink loop on a node, once its times are made finite.
 */
#include "toolkit/JellyEffects.h"

#include "app/Layout.h"
#include "engine/action/Actions.h"
#include "toolkit/EntryActions.h"

namespace plumora {

using namespace engine;

void JellyEffects::breathe(Node* node, float duration, float delay) {
    if (!node) return;
    duration = ToolkitSeconds(duration);
    delay = ToolkitSeconds(delay);
    // The delay is inside the loop and returns before every breath: delay 1 and duration 0.5 give
    // a round of 2 s.
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(delay), ScaleTo::create(duration, 1.05f * POSX(), 1.05f * POSY()),
         ScaleTo::create(duration, POSX(), POSY())})));
}

}  // namespace plumora
