#pragma once

#include "spa/Spa.h"
#include "tests/game/screens/ScreensTest.h"

// The spa booted as the first screen, and a player's hands: tools are picked up from the panel
// and worked over the face by touch moves of one frame each, on the virtual clock. The spa's
// layer is not scaled, so its points are the window's.
class SpaTest : public ScreensTest {
protected:
    using Spa = plumora::Spa;
    using SpaTool = plumora::SpaTool;

    // The spa just built, its page 1 popped in.
    Spa* spaReady(int width = 768, int height = 1024) {
        plumora::SplashActivity::handOverScene = [] { return Spa::scene(); };
        boot(width, height);
        frames(2);
        seconds(1.1);
        return screenAs<Spa>();
    }

    static engine::Vec2 boxCentre(const engine::Node* node) {
        engine::Rect box = node->getBoundingBox();
        return {box.midX(), box.midY()};
    }

    void down(engine::Vec2 at, int finger = 0) {
        touchDown(at.x, at.y, finger);
        frames(1);
    }
    void move(engine::Vec2 at, int finger = 0) {
        touchMove(at.x, at.y, finger);
        frames(1);
    }
    void up(engine::Vec2 at, int finger = 0) {
        touchUp(at.x, at.y, finger);
        frames(1);
    }
    // `moves` moves of the held tool, wobbling by a point around `at`.
    void work(engine::Vec2 at, int moves, int finger = 0) {
        for (int i = 0; i < moves; ++i) move(at + engine::Vec2(float(i % 2), 0), finger);
    }
    void nextPage(Spa* spa) {
        tapNode(spa->nextButton);
        seconds(1.1);
    }
    size_t plays(const std::string& file) const { return audioCalls("playEffect", file).size(); }

    // Where the finger goes for each tool to reach the face (its treatment's offsets).
    static constexpr engine::Vec2 kBrushOnFace{400, 400};   // probe at (330, 520)
    static constexpr engine::Vec2 kShowerOnFace{400, 500};  // probe at (370, 770)
    static constexpr engine::Vec2 kSteamOnFace{380, 500};

    // The blue [pink] mask painted full with its brush from the panel.
    void paintMask(Spa* spa, bool blue) {
        down(boxCentre(blue ? spa->blueMaskBrush : spa->pinkMaskBrush));
        for (int i = 0; i < 300 && spa->currentTool != SpaTool::None; ++i)
            move(kBrushOnFace + engine::Vec2(float(i % 2), 0));
        up(kBrushOnFace);
    }
    // Shower `panel` (1 to 3) held over the face for `seconds`.
    void shower(Spa* spa, size_t panel, double seconds) {
        down(boxCentre(spa->showerPanels[panel]) + engine::Vec2(0, 300));
        move(kShowerOnFace);
        this->seconds(seconds);
        up(kShowerOnFace);
    }
    // Towel `n` wiping its drops one by one, half a second apart.
    void wipe(Spa* spa, size_t n) {
        down(boxCentre(spa->towelPanels[n]));
        for (size_t k = 0; k < 9 && spa->currentTool != SpaTool::None; ++k) {
            move(boxCentre(spa->waterDrops[(n - 1) * 9 + k]));
            seconds(0.55);
            move(boxCentre(spa->waterDrops[(n - 1) * 9 + k]) + engine::Vec2(1, 0));
        }
        up({400, 400});
    }
};
