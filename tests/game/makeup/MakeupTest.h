#pragma once

#include <functional>

#include "makeup/MakeUp.h"
#include "tests/game/screens/ScreensTest.h"

// The make-up booted as the first screen, and a player's hands: icons, arrows and items are
// tapped where they are seen, the dye is sprayed by touch moves of one frame each, on the virtual
// clock.
class MakeupTest : public ScreensTest {
protected:
    // The view just built; `before` runs first, when the shared state is fresh (a look stored by
    // an earlier visit).
    plumora::MakeUp* makeupBuilt(std::function<void()> before = {}, uint64_t seed = 1) {
        plumora::SplashActivity::handOverScene = [before] {
            if (before) before();
            return plumora::MakeUp::scene();
        };
        harness::BootOptions options;
        options.seed = seed;
        boot(768, 1024, options);
        frames(2);
        return screenAs<plumora::MakeUp>();
    }
    // The view with its touches on.
    plumora::MakeUp* makeupReady(std::function<void()> before = {}, uint64_t seed = 1) {
        plumora::MakeUp* view = makeupBuilt(std::move(before), seed);
        seconds(3);
        return view;
    }

    static engine::Vec2 seenAt(const engine::Node* node) {
        engine::Rect box = node->getWorldBoundingBox();
        return {box.midX(), box.midY()};
    }
    void tapSeen(const engine::Node* node) {
        engine::Vec2 at = seenAt(node);
        tap(at.x, at.y);
    }

    // Turns the bar to the category's page and opens its panel; its items take taps afterwards.
    void openCategory(plumora::MakeUp* view, int category, int page) {
        while (view->progress.categoryPage != page) {
            tapSeen(view->progress.categoryPage < page ? view->categoryNextButton
                                                       : view->categoryPrevButton);
            seconds(1.1);
        }
        tapSeen(view->categoryIcons[static_cast<size_t>(category)]);
        seconds(1.6);
    }
    void closePanel(plumora::MakeUp* view) {
        tapSeen(view->closeButton);
        seconds(0.7);
    }
    engine::MenuItemImage* item(plumora::MakeUp* view, int category, int n) {
        return view->itemButtons[static_cast<size_t>(category)][static_cast<size_t>(n)];
    }
    // Taps item n of the open category (turning to its item page first) and waits out its lock.
    void pick(plumora::MakeUp* view, int category, int n) {
        const bool secondPage = n > 5;
        if (secondPage != (view->itemNextButton->getOpacity() == 150)) {
            tapSeen(secondPage ? view->itemNextButton : view->itemPrevButton);
            seconds(0.7);
        }
        tapSeen(item(view, category, n));
        seconds(0.9);
    }
    // The page of the bar each category's icon is on.
    static int pageOf(int category) {
        constexpr int pages[] = {0, 1, 1, 1, 2, 2, 3, 3, 3, 4};
        return pages[category];
    }
    // Opens, picks item n and closes.
    void use(plumora::MakeUp* view, int category, int n) {
        openCategory(view, category, pageOf(category));
        pick(view, category, n);
        closePanel(view);
    }
    // Sprays over the hair with up to `moves` moves of one frame each, the finger left down.
    void spray(plumora::MakeUp* view, int moves) {
        touchDown(300, 700);
        frames(1);
        for (int i = 0; i < moves && view->progress.sprayState == plumora::MakeUp::kSpraying; ++i) {
            touchMove(300 + static_cast<float>(i % 40) * 5, 700);
            frames(1);
        }
    }
    void lift() {
        touchUp(300, 700);
        frames(1);
    }

    size_t plays(const std::string& file) const { return audioCalls("playEffect", file).size(); }
};
