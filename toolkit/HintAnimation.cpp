/*
 * Shows and hides two lasting sprites, a hand and a ring, through their position, scale and
 * opacity. `init` makes both, so it must have succeeded before any other call. Each show stops its
 * sprite's old actions and then starts new ones, some of which run side by side: one may hold the
 * sprite back until the delay is over while another already animates it.
 */
#include "toolkit/HintAnimation.h"

#include "app/Layout.h"
#include "engine/action/Actions.h"
#include "toolkit/EntryActions.h"

namespace plumora {

using namespace engine;

namespace {
constexpr const char* kHandPicture = "Indication_Hand.png";
constexpr const char* kRingPicture = "round-indication.png";

Sprite* makeIndicator(Layer* layer, const char* file) {
    Sprite* sprite = Sprite::create(file);
    sprite->setScale(MeanScale());
    sprite->setPosition(HintAnimation::kCreatedAt, HintAnimation::kCreatedAt);
    layer->addChild(sprite);
    sprite->setOpacity(0);
    return sprite;
}
}  // namespace

HintAnimation* HintAnimation::create() { return makeAutoreleased<HintAnimation>(); }

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    handSprite = makeIndicator(this, kHandPicture);
    roundSprite = makeIndicator(this, kRingPicture);
    return true;
}

void HintAnimation::showTravellingHand(float delay, float x1, float y1, float x2, float y2,
                                       int32_t repeatCount, int legTime) {
    handSprite->stopAllActions();
    handSprite->setRotation(static_cast<float>(indicatorRotation));
    handSprite->runAction(Show::create());
    // The hand is moved before the delay starts; one that was parked stays unseen here because its
    // opacity is still 0.
    handSprite->setPosition(x1, y1);
    // A leg of 0 s (or less) would make every repetition complete within one frame; the hand
    // would end at (x1, y1) anyway, so one pair stands for all of them rather than billions.
    unsigned repeats = static_cast<uint32_t>(repeatCount);
    float leg = static_cast<float>(legTime);
    if (leg <= 0 && repeats > 1) repeats = 1;
    // One pair is a trip there and back: with `legTime` 2 and `repeatCount` 3 the hand travels for
    // 3 × 2 × 2 = 12 s.
    FiniteTimeAction* pair =
        Sequence::create({MoveTo::create(leg, {x2, y2}), MoveTo::create(leg, {x1, y1})});
    // The fade of 0 s makes the hand opaque in one step when the delay ends.
    handSprite->runAction(Sequence::create({DelayTime::create(ToolkitSeconds(delay)),
                                            FadeIn::create(0), Repeat::create(pair, repeats)}));
}

// The actions must stop first, or a running move or fade would overwrite the parked position and
// opacity.
void HintAnimation::park(Sprite* sprite) {
    sprite->stopAllActions();
    sprite->setPosition(kParkedX, kParkedY);
    sprite->setOpacity(0);
}

void HintAnimation::hideHand() { park(handSprite); }

void HintAnimation::hideRing() { park(roundSprite); }

void HintAnimation::blinkHand(Vec2 point, float delay) {
    // Scale 0 hides the hand during the delay, since the blink below already changes its opacity.
    // The blink's 1.5 s round therefore counts from the call: with a delay of 1 s the hand appears
    // just as a fade-out begins.
    handSprite->setScale(0);
    handSprite->stopAllActions();
    handSprite->runAction(Sequence::create(
        {DelayTime::create(ToolkitSeconds(delay)), ScaleTo::create(0, POSX(), POSY())}));
    handSprite->setRotation(static_cast<float>(indicatorRotation));
    handSprite->runAction(Show::create());
    handSprite->setPosition(point);
    handSprite->runAction(
        RepeatForever::create(Sequence::create({FadeIn::create(0.5f), DelayTime::create(0.5f),
                                                FadeOut::create(0.3f), DelayTime::create(0.2f)})));
}

void HintAnimation::pulseRing(Vec2 point, float delay) {
    const float m = MeanScale();
    roundSprite->setScale(0);
    // This has to come before the new actions are run, or it would cancel them as well.
    roundSprite->stopAllActions();
    roundSprite->setLocalZOrder(kRingZOrder);
    roundSprite->runAction(
        Sequence::create({DelayTime::create(ToolkitSeconds(delay)), FadeTo::create(0.01f, 255),
                          ScaleTo::create(0, 0.8f * m)}));
    roundSprite->setRotation(static_cast<float>(indicatorRotation));
    roundSprite->runAction(Show::create());
    roundSprite->setPosition(point);
    // The pulse runs from the call on, beside the delayed fade. With m = 0.5 the scale swings
    // between 0.15 and 0.4.
    roundSprite->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 0.3f * m), DelayTime::create(0.01f),
                          ScaleTo::create(0.5f, 0.8f * m), DelayTime::create(0.01f)})));
}

}  // namespace plumora
