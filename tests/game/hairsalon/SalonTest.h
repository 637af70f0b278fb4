#pragma once

#include "hairsalon/HairSalon.h"
#include "tests/game/screens/ScreensTest.h"
#include "toolkit/HintAnimation.h"

// The hair salon booted as the first screen, and a player's hands: tools are picked up from
// their icons and worked over the girl by touch moves of one frame each, on the virtual clock.
class SalonTest : public ScreensTest {
protected:
    using HairSalon = plumora::HairSalon;

    // The salon just built (touches still off).
    HairSalon* salonBuilt(int width = 768, int height = 1024) {
        plumora::SplashActivity::handOverScene = [] { return HairSalon::scene(); };
        boot(width, height);
        frames(2);
        return screenAs<HairSalon>();
    }
    // The salon with its touches on.
    HairSalon* salonReady(int width = 768, int height = 1024) {
        HairSalon* salon = salonBuilt(width, height);
        seconds(3.2);
        return salon;
    }

    // Where a node is seen, in the window.
    static engine::Vec2 seenAt(const engine::Node* node) {
        engine::Rect box = node->getWorldBoundingBox();
        return {box.midX(), box.midY()};
    }
    // The centre of a node's box in its parent's space: the salon compares those boxes with its
    // own touch point directly.
    static engine::Vec2 boxCentre(const engine::Node* node) {
        engine::Rect box = node->getBoundingBox();
        return {box.midX(), box.midY()};
    }

    void down(engine::Vec2 at) {
        touchDown(at.x, at.y);
        frames(1);
    }
    void move(engine::Vec2 at) {
        touchMove(at.x, at.y);
        frames(1);
    }
    void up(engine::Vec2 at) {
        touchUp(at.x, at.y);
        frames(1);
    }
    // A finger on tool `n`'s icon.
    void pickUp(HairSalon* salon, int n) { down(seenAt(salon->toolSprites[size_t(n - 1)])); }
    // Moves of the held tool that rub over `at` until `done` or `moves` moves were made.
    template <typename Done>
    void work(engine::Vec2 at, int moves, Done done) {
        for (int i = 0; i < moves && !done(); ++i) move(at + engine::Vec2(float(i % 2), 0));
    }
    // To page 2 and its icons.
    void nextPage(HairSalon* salon) {
        tapNode(salon->nextButton);
        seconds(1.1);
    }

    // A full wetting with the shower: the wet area is Shower.png's box, centred 170 above and
    // 100 right of the finger.
    void showerAll(HairSalon* salon) {
        pickUp(salon, HairSalon::kShowerTool);
        for (engine::Sprite* drop : salon->girl.waterDrops)
            work(boxCentre(drop) - engine::Vec2(100, 170), 16,
                 [salon] { return salon->heldTool == 0; });
        up({600, 600});
        seconds(0.4);
    }
    // The shampoo poured over the ring and rubbed in with the hand.
    void shampooAndRub(HairSalon* salon) {
        pickUp(salon, HairSalon::kShampooTool);
        move({536, 760});
        seconds(4.0);  // three drops, the bottle home, the hand in
        up({536, 760});
        down(salon->rubHand->getPosition());
        for (engine::Sprite* bubble : salon->girl.bubbles) {
            engine::Rect box = bubble->getBoundingBox();
            work({box.minX() + 5, box.minY() + 5}, 16,
                 [salon] { return salon->progress.handState == 2; });
        }
        up({500, 500});
        seconds(0.6);
    }
    // Cream on all ten patches.
    void creamAll(HairSalon* salon) {
        pickUp(salon, HairSalon::kCreamTool);
        for (engine::Sprite* patch : salon->girl.creams)
            work(boxCentre(patch) - engine::Vec2(50, 50), 16,
                 [salon] { return salon->progress.creamApplied; });
        up({500, 500});
        seconds(0.6);
    }
    // The dryer held on the left side of the hair (page 2 must be showing).
    void holdDryerLeft(HairSalon* salon) {
        pickUp(salon, HairSalon::kDryerTool);
        move({120, 800});
    }
    // From page 1: to page 2, the hair dried until the dryer flies home (`dried` looks at the
    // salon then), back to page 1 and a full wetting.
    template <typename Check>
    void dryAndWetAgain(HairSalon* salon, Check dried) {
        nextPage(salon);
        holdDryerLeft(salon);
        seconds(5.3);
        up({120, 800});
        seconds(0.5);
        dried();
        tapNode(salon->prevButton);
        seconds(1.1);
        showerAll(salon);
    }
    // The scissors over the ring: the cut (2.8 s of paused touches).
    void cut(HairSalon* salon) {
        pickUp(salon, HairSalon::kScissorsTool);
        move({250, 300});
        seconds(3.0);
        up({250, 300});
        frames(1);
    }
    // The spray over the ring: its path (7 s of paused touches).
    void spray(HairSalon* salon) {
        pickUp(salon, HairSalon::kSprayTool);
        move({560, 300});
        seconds(7.1);
        up({560, 300});
        frames(1);
    }
    size_t plays(const std::string& file) const { return audioCalls("playEffect", file).size(); }
};
