/*
 * Applies changes that need no duration: each update ignores its progress argument and acts on the
 * current target in one go. Without a target nothing happens. Parameters are stored by init when
 * the action is created and only read here.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

Show* Show::create() { return makeAutoreleased<Show>(); }

void Show::update(float) {
    if (Node* target = getTarget()) target->setVisible(true);
}

ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return makeAutoreleased<Hide>(); }

void Hide::update(float) {
    if (Node* target = getTarget()) target->setVisible(false);
}

Place* Place::create(Vec2 position) { return makeAutoreleased<Place>(position); }

void Place::update(float) {
    if (Node* target = getTarget()) target->setPosition(position_);
}

Flip* Flip::createX(bool flip) { return makeAutoreleased<Flip>(true, flip); }

Flip* Flip::createY(bool flip) { return makeAutoreleased<Flip>(false, flip); }

void Flip::update(float) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    // The cast also gives null for a node that is not a sprite, so flipping one does nothing.
    if (!sprite) return;
    if (horizontal_)
        sprite->setFlipX(flip_);
    else
        sprite->setFlipY(flip_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    // Wrapping an empty function would make a non-empty lambda that throws when called; an empty
    // Function is skipped by update instead.
    if (!function) return makeAutoreleased<CallFunc>(Function{});
    return makeAutoreleased<CallFunc>(Function([f = std::move(function)](Node*) { f(); }));
}

CallFunc* CallFunc::create(Function function) {
    return makeAutoreleased<CallFunc>(std::move(function));
}

void CallFunc::update(float) {
    Node* target = getTarget();
    if (!function_ || !target) return;
    // The function may stop this action or remove its node: keep both alive for the call.
    RefPtr<Action> self(this);
    RefPtr<Node> keep(target);
    // The call runs on a local copy, so it does not depend on function_ staying unchanged
    // meanwhile.
    Function function = function_;
    function(target);
}

}  // namespace engine
