/*
 * Places a lens from its stored rest position on each call, so repeated looks do not add up.
 */
#include "toolkit/EyeFollow.h"

namespace plumora {

using namespace engine;

EyeFollow::EyeFollow(Node* lens, Vec2 centre, float factor)
    : lens_(lens), home_(lens ? lens->getPosition() : Vec2()), centre_(centre), factor_(factor) {}

// With centre (100, 100), factor 0.1 and finger (150, 100), the lens stands 5 to the right of
// home.
void EyeFollow::look(Vec2 finger) const {
    if (lens_) lens_->setPosition(home_ + (finger - centre_) * factor_);
}

void EyeFollow::rest() const {
    if (lens_) lens_->setPosition(home_);
}

}  // namespace plumora
