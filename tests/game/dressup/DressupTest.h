#pragma once

#include "dressup/DressUp.h"
#include "tests/game/screens/ScreensTest.h"

// The dress-up booted as the first screen, with the shared selections a test sets before its
// first frame, and a player's taps on the wardrobe, on the virtual clock.
class DressupTest : public ScreensTest {
protected:
    // Boots; `choose` sets the shared selections before the scene is built.
    template <typename Choose>
    plumora::DressUp* dressupBuilt(Choose choose) {
        plumora::SplashActivity::handOverScene = [] { return plumora::DressUp::scene(); };
        boot();
        choose();
        frames(2);
        return screenAs<plumora::DressUp>();
    }
    plumora::DressUp* dressupBuilt() {
        return dressupBuilt([] {});
    }
    // With touches on and the category buttons slid in.
    plumora::DressUp* dressupReady() {
        plumora::DressUp* view = dressupBuilt();
        seconds(3.3);
        return view;
    }

    // Category k selected, as a player does: the category arrows first when k is in the other
    // half, then its button; its items have slid in.
    void chooseCategory(plumora::DressUp* view, int k) {
        const bool secondHalf = view->categoryDownArrow->getOpacity() != 255;
        if ((k > 5) != secondHalf) {
            tapAt(view, k > 5 ? view->categoryDownArrow : view->categoryUpArrow);
            seconds(0.3);
        }
        if (view->progress.shownCategory == k) return;
        tapAt(view, view->categoryButtons[size_t(k)]);
        seconds(0.8);
    }
    // Item n of category k tapped (the item arrows first when n is in the other half); the
    // flight and the touch pause are over.
    void tapItem(plumora::DressUp* view, int k, int n) {
        chooseCategory(view, k);
        const bool secondHalf = view->itemUpArrow->getOpacity() == 255;
        if ((n > 5) != secondHalf) {
            tapAt(view, n > 5 ? view->itemDownArrow : view->itemUpArrow);
            seconds(0.3);
        }
        tapAt(view, view->thumbnails[size_t(k)][size_t(n - 1)]);
        seconds(0.6);
    }
    size_t plays(const std::string& file) const { return audioCalls("playEffect", file).size(); }
};
