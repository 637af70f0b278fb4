#include "EngineTest.h"
#include "engine/runtime/InputDispatcher.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

struct RecordingLayer : Layer {
    std::vector<std::string> events;
    static RecordingLayer* create() { return makeAutoreleased<RecordingLayer>(); }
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
    void onKeyBackClicked() override { events.push_back("back"); }
};

class InputTest : public EngineTest {
protected:
    RecordingLayer* layer = nullptr;
    Scene* scene = nullptr;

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
    frames(1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1@20,24 2@200,1000", "moved 1@60,24",
                                                       "ended 1@60,24 2@200,1000"}));
}

TEST_F(InputTest, UnknownFingersAndDuplicateDownsAreIgnored) {
    touch(TouchPhase::Moved, 7, 1, 1);
    touch(TouchPhase::Ended, 7, 1, 1);
    touch(TouchPhase::Began, 3, 1, 1);
    frames(1);
    touch(TouchPhase::Began, 3, 2, 2);
    frames(1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 3@2,1022"}));
}

TEST_F(InputTest, TouchesFarOutsideTheWindowAndStormsDoNotCrash) {
    touch(TouchPhase::Began, 1, -1e6f, 1e9f);
    touch(TouchPhase::Moved, 1, std::nanf(""), 5);
    touch(TouchPhase::Ended, 1, 1e30f, -1e30f);
    for (int i = 0; i < 5000; ++i) touch(TouchPhase::Began, i, 5, 5);
    frames(2);
    EXPECT_LE(layer->events.size(), 3u);
    EXPECT_TRUE(Log::contains("too many touches"));
}

TEST_F(InputTest, BackKeyReachesKeypadLayersInOrderWithTouches) {
    touch(TouchPhase::Began, 1, 0, 0);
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
    layer->setTouchEnabled(false);
    touch(TouchPhase::Ended, 1, 0, 0);
    frames(1);
    layer->setTouchEnabled(true);
    touch(TouchPhase::Began, 2, 0, 0);
    frames(1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1@0,1024", "began 2@0,1024"}));
}
