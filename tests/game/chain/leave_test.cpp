// Every way out of a screen takes one path: the next screen is built first, a failed build leaves
// the screen running, and nothing the leaving screen scheduled sounds once it has left.
#include <string>
#include <vector>

#include "dressup/DressUp.h"
#include "hairsalon/HairSalon.h"
#include "makeup/MakeUp.h"
#include "spa/Spa.h"
#include "tests/game/screens/ScreensTest.h"

using namespace engine;

using namespace plumora;

namespace {

// A screen that shows nothing and makes no sound: where the ways out lead in these tests, so
// that every sound after a leave is the leaving screen's.
Scene* QuietScene() {
    Scene* scene = Scene::create();
    scene->addChild(Layer::create());
    return scene;
}

struct Activity {
    const char* name;
    int level;
    SceneBuilder build;
};
const Activity kActivities[] = {{"HairSalon", 1, &HairSalon::scene},
                                {"Spa_View", 2, &Spa::scene},
                                {"MakeUp_View", 3, &MakeUp::scene},
                                {"DressupView", 4, &DressUp::scene}};

enum class Exit { Next, Previous, Home, BackKey };
const char* Name(Exit exit) {
    switch (exit) {
        case Exit::Next:
            return "next";
        case Exit::Previous:
            return "previous";
        case Exit::Home:
            return "home";
        case Exit::BackKey:
            return "back key";
    }
    return "";
}

class LeaveTest : public ScreensTest {
protected:
    // Boots straight into `activity` and makes every way out of it lead to a quiet scene.
    void enter(const Activity& activity) {
        SplashActivity::handOverScene = [activity] {
            Cur_Level = activity.level;
            return activity.build();
        };
        boot();
        frames(2);  // the splash hands over in the first
        Navigation& navigation = Navigation::shared();
        navigation.selection = QuietScene;
        for (Navigation::Activity& entry : navigation.chain) entry.build = QuietScene;
    }

    // The button or sprite of the screen that leaves by `exit` (null for the back key, and where
    // the screen has no such way out).
    static const Node* ExitNode(Node* screen, Exit exit) {
        SettingsPanel* panel = nullptr;
        for (Node* child : screen->getChildren())
            if (auto* found = dynamic_cast<SettingsPanel*>(child)) panel = found;
        switch (exit) {
            case Exit::Next:
                return panel && Cur_Level < static_cast<int>(std::size(kActivities))
                           ? panel->nextButton
                           : nullptr;
            case Exit::Previous:
                return panel && Cur_Level > 1 ? panel->prevButton : nullptr;
            case Exit::Home:
                if (auto* salon = dynamic_cast<HairSalon*>(screen)) return salon->homeButton;
                if (auto* spa = dynamic_cast<Spa*>(screen)) return spa->menuButton;
                if (auto* makeup = dynamic_cast<MakeUp*>(screen)) return makeup->homeButton;
                return nullptr;  // the dress-up's way home opens once the look is finished
            case Exit::BackKey:
                return nullptr;
        }
        return nullptr;
    }

    // Steps one frame; when it began a scene change, `leftAt` becomes the number of audio log
    // entries before it.
    void frameWatchingForTheLeave(long& leftAt) {
        const long before = static_cast<long>(audioLog().size());
        frames(1);
        if (leftAt < 0 && Director::shared().isInTransition()) leftAt = before;
    }

    // Leaves `screen` by `exit` now; the index of the audio log where the leaving frame began,
    // or -1 when the screen did not leave.
    long leaveBy(Node* screen, Exit exit) {
        long leftAt = -1;
        if (exit == Exit::BackKey) {
            session().back();
            frameWatchingForTheLeave(leftAt);
            return leftAt;
        }
        const Node* node = ExitNode(screen, exit);
        const Rect box = node->getWorldBoundingBox();
        touchDown(box.midX(), box.midY());
        frameWatchingForTheLeave(leftAt);
        touchUp(box.midX(), box.midY());
        frameWatchingForTheLeave(leftAt);
        return leftAt;
    }
};

TEST_F(LeaveTest, NoSoundOfAnActivityStartsOnceItWasLeftByAnyWayOutInItsFirstSeconds) {
    for (const Activity& activity : kActivities) {
        for (Exit exit : {Exit::Next, Exit::Previous, Exit::Home, Exit::BackKey}) {
            // The back key is armed 1.5 s after a screen is built; a home button on the screen's
            // own layer answers once its touches are on (the salon's and the make-up's later).
            std::vector<double> moments = {0.1, 0.5, 1.0, 1.4};
            if (exit == Exit::BackKey) moments = {1.55, 2.0};
            if (exit == Exit::Home) moments.push_back(3.3);
            bool offered = exit == Exit::BackKey, left = false;
            for (double moment : moments) {
                SCOPED_TRACE(::testing::Message()
                             << activity.name << ", " << Name(exit) << " at " << moment << " s");
                enter(activity);
                Node* screen = this->screen();
                ASSERT_EQ(screenClass(), activity.name);
                offered = offered || ExitNode(screen, exit);
                if (!offered) break;  // no such way out of this activity
                seconds(moment);
                const long leftAt = leaveBy(screen, exit);
                if (leftAt < 0) continue;
                left = true;
                seconds(3);  // the fade and well past it
                ASSERT_EQ(screenClass(), "Layer");
                const std::vector<AudioLogEntry>& log = audioLog();
                for (size_t i = static_cast<size_t>(leftAt); i < log.size(); ++i) {
                    if (log[i].op == "playEffect") {
                        EXPECT_EQ(log[i].file, kOtherButtonSound) << "at " << log[i].time << " s";
                    }
                }
            }
            EXPECT_EQ(left, offered) << activity.name << ", " << Name(exit);
        }
    }
}

TEST_F(LeaveTest, AWayOutWhoseScreenCannotBeBuiltLeavesTheScreenRunning) {
    const SceneBuilder nothing = [] { return static_cast<Scene*>(nullptr); };
    // Tried once with a builder that fails, then again once it builds.
    auto leaveTwice = [&](Screen* screen, SceneBuilder& builder, const std::function<void()>& leave,
                          const bool* flag) {
        ASSERT_NE(screen, nullptr);
        const bool flagBefore = *flag;
        builder = nothing;
        forgetCalls();
        leave();
        EXPECT_TRUE(logContains("the next scene could not be built; the screen stays"));
        EXPECT_EQ(this->screen(), screen);
        EXPECT_FALSE(Director::shared().isInTransition());
        EXPECT_TRUE(screen->isTouchEnabled());
        EXPECT_TRUE(screen->isKeypadEnabled());
        EXPECT_TRUE(screen->isScheduled("ScaleMyView"));
        EXPECT_EQ(*flag, flagBefore);
        EXPECT_EQ(hostCalls("hideMore").size(), hostCalls("showMore").size());
        seconds(1);
        builder = QuietScene;
        leave();
        EXPECT_TRUE(Director::shared().isInTransition());
        seconds(1.6);
        EXPECT_EQ(screenClass(), "Layer");
    };

    {
        SCOPED_TRACE("the spa's back key, to the activity selection");
        enter(kActivities[1]);
        seconds(1.6);
        leaveTwice(
            screenAs<Spa>(), Navigation::shared().selection, [this] { back(); }, &isLevelScreen);
    }
    {
        SCOPED_TRACE("the spa's next button, to the make-up");
        enter(kActivities[1]);
        seconds(1.6);
        auto* spa = screenAs<Spa>();
        ASSERT_NE(spa, nullptr);
        leaveTwice(
            spa, ChainBuilder(3), [&] { tapNode(spa->settingPanel->nextButton); }, &isLevelScreen);
    }
    SplashActivity::handOverScene = SplashActivity::defaultHandOverScene();
    {
        SCOPED_TRACE("a tile of the activity selection");
        ActivitySelection* level = levelScreen();
        ASSERT_NE(level, nullptr);
        seconds(1);
        leaveTwice(
            level, ChainBuilder(2), [&] { tapAt(level, level->tiles[1].background); },
            &isLevelScreen);
    }
    {
        SCOPED_TRACE("the title's play button");
        TitleScreen* title = titleReady();
        ASSERT_NE(title, nullptr);
        leaveTwice(
            title, Navigation::shared().selection, [&] { tapAt(title, title->playButton); },
            &isMainScreen);
    }
}

}  // namespace
