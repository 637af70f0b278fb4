/*
 * Follows touches and back keys from the queue, given in window pixels, to the layer or menu that
 * receives them in design space. Input is queued first and delivered by the next frame, so the
 * tests queue, step and then compare the layer's list of events with the activation count of a
 * menu item. A menu that claims a finger keeps it from the layers, and much of the code checks who
 * holds a finger when its later events are lost or its menu stops listening.
 */
#include <functional>

#include "EngineTest.h"
#include "engine/runtime/InputDispatcher.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

struct RecordingLayer : Layer {
    std::vector<std::string> events;
    static RecordingLayer* create() { return makeAutoreleased<RecordingLayer>(); }
    // Adds one string per callback, with the fingers of that call joined, as in "began 1@20,24
    // 2@200,1000". The strings therefore show how touches were grouped, not just which ones
    // arrived.
    void record(const char* phase, const std::vector<Touch*>& touches) {
        std::string line = phase;
        for (Touch* t : touches)
            line += " " + std::to_string(t->id) + "@" + std::to_string(int(t->location.x)) + "," +
                    std::to_string(int(t->location.y));
        events.push_back(line);
    }
    void onTouchesBegan(const std::vector<Touch*>& t) override { record("began", t); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { record("moved", t); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { record("ended", t); }
    void onTouchesCancelled(const std::vector<Touch*>& t) override { record("cancelled", t); }
    void onKeyBackClicked() override { events.push_back("back"); }
};

class InputTest : public EngineTest {
protected:
    RecordingLayer* layer = nullptr;
    Scene* scene = nullptr;

    // The base SetUp has to come first: it resets the director and sets the full-size window that
    // the half-size one replaces. With ExactFit, pixel (px, py) becomes design (2 px, 1024 - 2
    // py), so (10, 500) lands on (20, 24).
    void SetUp() override {
        EngineTest::SetUp();
        Director::shared().setFrameSize({384, 512});  // half the design size: pixels stretch
        scene = Scene::create();
        layer = RecordingLayer::create();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
        frames(1);
    }
    // Pixels of the 384 × 512 window, y down.
    void touch(TouchPhase phase, int id, float px, float py) {
        Director::shared().queueTouch(phase, id, {px, py});
    }
    // A menu of one 100 × 100 item centred on design (100, 100), window pixels (50, 462).
    Menu* addMenu(int z, int& activated, Node* parent = nullptr) {
        // The callback refers to the caller's counter, so that counter has to outlive any tap on
        // the menu.
        MenuItemImage* item =
            MenuItemImage::create("", "", [&activated](MenuItem*) { ++activated; });
        item->setContentSize({100, 100});
        item->setPosition(100, 100);
        Menu* menu = Menu::create({item});
        menu->setPosition(0, 0);
        (parent ? parent : scene)->addChild(menu, z);
        return menu;
    }
    static MenuItem* itemOf(const Menu* menu) {
        // Needs a first child that is a menu item. A child menu added at z -1 sorts ahead of the
        // item, so do not use this on a menu that holds one.
        return static_cast<MenuItem*>(menu->getChildren().front());
    }
};

}  // namespace

TEST_F(InputTest, TouchesOfOneFrameArriveTogetherInDesignSpace) {
    touch(TouchPhase::Began, 1, 10, 500);
    touch(TouchPhase::Began, 2, 100, 12);
    frames(1);
    touch(TouchPhase::Moved, 1, 20, 500);
    touch(TouchPhase::Moved, 1, 30, 500);  // the later place of the same finger wins
    touch(TouchPhase::Ended, 1, 30, 500);
    touch(TouchPhase::Ended, 2, 100, 12);
    // Both ups arrive in one call, and the two moves of finger 1 become one at pixel x 30, design
    // x 60.
    frames(1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1@20,24 2@200,1000", "moved 1@60,24",
                                                       "ended 1@60,24 2@200,1000"}));
}

TEST_F(InputTest, UnknownFingersAndDuplicateDownsAreIgnored) {
    touch(TouchPhase::Moved, 7, 1, 1);
    touch(TouchPhase::Ended, 7, 1, 1);
    touch(TouchPhase::Began, 3, 1, 1);
    frames(1);
    // Finger 3 is already down, so this second down is dropped along with its new position; the
    // list keeps 2,1022 from pixel (1, 1).
    touch(TouchPhase::Began, 3, 2, 2);
    frames(1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 3@2,1022"}));
}

TEST_F(InputTest, TouchesFarOutsideTheWindowAndStormsDoNotCrash) {
    touch(TouchPhase::Began, 1, -1e6f, 1e9f);
    touch(TouchPhase::Moved, 1, std::nanf(""), 5);
    touch(TouchPhase::Ended, 1, 1e30f, -1e30f);
    // These downs are more than one frame accepts, and the excess is dropped with a log line. The
    // layer may get at most three calls, so the accepted ones have to arrive grouped.
    for (int i = 0; i < 5000; ++i) touch(TouchPhase::Began, i, 5, 5);
    frames(2);
    EXPECT_LE(layer->events.size(), 3u);
    EXPECT_TRUE(Log::contains("too many touches"));
}

TEST_F(InputTest, BackKeyReachesKeypadLayersInOrderWithTouches) {
    touch(TouchPhase::Began, 1, 0, 0);
    // The key is queued between two touch events and has to keep that place, so the layer sees
    // down, back, up.
    Director::shared().queueBackKey();
    touch(TouchPhase::Ended, 1, 0, 0);
    frames(1);
    EXPECT_EQ(layer->events,
              (std::vector<std::string>{"began 1@0,1024", "back", "ended 1@0,1024"}));
}

TEST_F(InputTest, MenuClaimsTouchesOnItsItemsOnly) {
    int activated = 0;
    MenuItemImage* item = MenuItemImage::create("", "", [&](MenuItem*) { ++activated; });
    item->setContentSize({100, 100});
    Menu* menu = Menu::create({item});
    menu->setPosition(0, 0);
    item->setPosition(100, 100);  // covers 50..150 in design space
    scene->addChild(menu, 5);
    frames(1);
    // On the item (design 100, 100 = pixels 50, 462): the menu alone gets it.
    touch(TouchPhase::Began, 1, 50, 462);
    touch(TouchPhase::Ended, 1, 50, 462);
    // Beside it: the layer gets it.
    touch(TouchPhase::Began, 2, 150, 100);
    touch(TouchPhase::Ended, 2, 150, 100);
    frames(1);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 2@300,824", "ended 2@300,824"}));

    // Released off the item: no activation. A disabled menu claims nothing.
    touch(TouchPhase::Began, 3, 50, 462);
    // The finger goes down on the item in a frame of its own, then slides to design (600, 1004)
    // and lifts there.
    frames(1);
    touch(TouchPhase::Moved, 3, 300, 10);
    touch(TouchPhase::Ended, 3, 300, 10);
    frames(1);
    EXPECT_EQ(activated, 1);
    menu->setEnabled(false);
    touch(TouchPhase::Began, 4, 50, 462);
    touch(TouchPhase::Ended, 4, 50, 462);
    frames(1);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(layer->events.back(), "ended 4@100,100");
}

TEST_F(InputTest, TouchOffBetweenDownAndUpLosesTheEnd) {
    touch(TouchPhase::Began, 1, 0, 0);
    frames(1);
    // The up arrives while the layer is not listening and is not kept for later, nor is a cancel
    // sent; finger 2 then starts afresh.
    layer->setTouchEnabled(false);
    touch(TouchPhase::Ended, 1, 0, 0);
    frames(1);
    layer->setTouchEnabled(true);
    touch(TouchPhase::Began, 2, 0, 0);
    frames(1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1@0,1024", "began 2@0,1024"}));
}

TEST_F(InputTest, ADroppedFingerEndsAsACancelForWhoeverHoldsIt) {
    Director& d = Director::shared();
    struct Case {
        const char* name;
        std::function<void()> loseTheEnds;
    };
    // Both fingers' next events arrive while the application is in the background.
    auto whilePaused = [&](TouchPhase phase) {
        // The phase is copied because the closure runs after whilePaused has returned. Pixel (55,
        // 462) is design (110, 100), still on the item, so sliding off cannot explain why the item
        // is no longer selected.
        return [&, phase] {
            d.pause();
            touch(phase, 1, 55, 462);
            touch(phase, 2, 155, 100);
            frames(1);
            d.resume();
        };
    };
    const Case cases[] = {
        {"lifted while paused", whilePaused(TouchPhase::Ended)},
        {"moved while paused", whilePaused(TouchPhase::Moved)},
        {"beyond the frame's cap",
         [&] {
             // Finger 9 was never down. Its moves use up the frame's cap, so the two ups queued
             // after them are cut.
             for (int i = 0; i < 600; ++i) touch(TouchPhase::Moved, 9, 5, 5);
             touch(TouchPhase::Ended, 1, 50, 462);
             touch(TouchPhase::Ended, 2, 150, 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int activated = 0;
        Menu* menu = addMenu(5, activated);
        // The cases share the layer, so its list is emptied for each, while the menu is added and
        // removed per case.
        layer->events.clear();
        touch(TouchPhase::Began, 1, 50, 462);   // on the item: the menu holds it
        touch(TouchPhase::Began, 2, 150, 100);  // beside it: the layer holds it
        frames(1);
        ASSERT_TRUE(itemOf(menu)->isSelected());
        c.loseTheEnds();
        frames(1);
        EXPECT_FALSE(itemOf(menu)->isSelected()) << "the pressed picture goes";
        EXPECT_EQ(layer->events,
                  (std::vector<std::string>{"began 2@300,824", "cancelled 2@300,824"}));
        // What arrives later for the lost fingers is ignored; the menu takes the next tap.
        touch(TouchPhase::Ended, 1, 50, 462);
        touch(TouchPhase::Ended, 2, 150, 100);
        touch(TouchPhase::Began, 3, 50, 462);
        touch(TouchPhase::Ended, 3, 50, 462);
        frames(1);
        EXPECT_EQ(activated, 1);
        // Still the two events from before: the late ups are not delivered, and finger 3 went to
        // the menu.
        EXPECT_EQ(layer->events.size(), 2u);
        menu->removeFromParent();
    }
}

TEST_F(InputTest, AClaimedFingerGoesToNoOneOnceItsMenuStopsListening) {
    int activated = 0;
    Menu* menu = addMenu(5, activated);
    touch(TouchPhase::Began, 1, 50, 462);
    frames(1);
    // The menu has already claimed finger 1. Turning it off does not hand the finger to the layer,
    // even when it moves to a point beside the item.
    menu->setTouchEnabled(false);
    touch(TouchPhase::Moved, 1, 150, 100);
    touch(TouchPhase::Ended, 1, 150, 100);
    frames(1);
    EXPECT_TRUE(layer->events.empty()) << "the layers never saw it begin";
    EXPECT_EQ(activated, 0);
}

TEST_F(InputTest, OverlappingMenusOfferANewTouchTopmostFirst) {
    enum Place { InScene, InLayerAbove, UnderFirstMenu };
    struct Case {
        const char* name;
        int zFirst, zSecond;
        Place second;
        bool secondWins;
    };
    // Both items cover the same area, so drawing order alone decides. In the fourth case the
    // second menu's own z is 0, below the first's 2, but it sits in a layer at z 3, and that layer
    // is what competes with the first menu.
    const Case cases[] = {
        {"the second drawn later by its z", 1, 2, InScene, true},
        {"the second drawn earlier by its z", 2, 1, InScene, false},
        {"same z: the one added later is drawn later", 0, 0, InScene, true},
        {"the second in a layer drawn later", 2, 0, InLayerAbove, true},
        {"the second a child drawn below the first", 0, -1, UnderFirstMenu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int first = 0, second = 0;
        Menu* a = addMenu(c.zFirst, first);
        Layer* above = nullptr;
        Node* parent = scene;
        if (c.second == InLayerAbove) {
            above = Layer::create();
            scene->addChild(above, 3);
            parent = above;
        } else if (c.second == UnderFirstMenu) {
            parent = a;
        }
        Menu* b = addMenu(c.zSecond, second, parent);
        if (c.second == UnderFirstMenu) b->setPosition(0, 0);
        touch(TouchPhase::Began, 1, 50, 462);
        touch(TouchPhase::Ended, 1, 50, 462);
        frames(1);
        EXPECT_EQ(first, c.secondWins ? 0 : 1);
        EXPECT_EQ(second, c.secondWins ? 1 : 0);
        // The second menu goes first: in the last case it is a child of the first, and removing
        // the parent could free both.
        b->removeFromParent();
        a->removeFromParent();
        if (above) above->removeFromParent();
    }
}

TEST_F(InputTest, AnItemScaledToZeroTakesNoTaps) {
    int hidden = 0;
    Menu* menu = addMenu(1, hidden);
    // At scale 0 the item shrinks to the point of its position. A box test that includes its edges
    // would still hit there, hence a tap on that very point as well as one beside it.
    itemOf(menu)->setScale(0);
    touch(TouchPhase::Began, 1, 50, 462);  // the item's position itself
    touch(TouchPhase::Ended, 1, 50, 462);
    touch(TouchPhase::Began, 2, 60, 452);  // inside its unscaled area
    touch(TouchPhase::Ended, 2, 60, 452);
    frames(1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1@100,100", "ended 1@100,100",
                                                       "began 2@120,120", "ended 2@120,120"}))
        << "the layer under it gets them";
}
