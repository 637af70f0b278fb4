/*
 * Boots the game with an environment variable that puts the toolkit demo in place of the main
 * screen, then watches its effects and taps it. The switch acts on the static scene factory that
 * the splash hands over to, so the tests save that factory and put it back. The registration test
 * calls the switch directly, without booting.
 */
#include <cstdlib>
#include <functional>

#include "engine/scene/ParticleSystem.h"
#include "tests/game/toolkit/ToolkitTest.h"
#include "toolkit/ToolkitDemo.h"

using namespace engine;
using namespace plumora;

namespace {

// The game booted with the demo as the scene after the splash.
class ToolkitDemoTest : public harness::HostFixture {
protected:
    void SetUp() override {
        savedMainScreen = SplashActivity::handOverScene;
        // The variable has to be set before boot(), and is unset right after it so that later
        // tests in the process do not start the demo.
        setenv(kStartSceneVariable, kToolkitDemoName, 1);
        boot();
        unsetenv(kStartSceneVariable);
        frames(3);
        demo = screenAs<ToolkitDemo>();
        ASSERT_NE(demo, nullptr) << "on show: " << screenClass();
    }
    void TearDown() override {
        SplashActivity::handOverScene = savedMainScreen;
        HostFixture::TearDown();
    }
    ToolkitDemo* demo = nullptr;
    std::function<Scene*()> savedMainScreen;
};

}  // namespace

TEST(ToolkitDemoRegistration, OnlyTheVariableSwitchesTheStartScene) {
    auto saved = SplashActivity::handOverScene;
    bool ours = false;
    SplashActivity::handOverScene = [&ours] {
        ours = true;
        return Scene::create();
    };
    // The trailing space shows that the name must match exactly. The cast gives the list one
    // element type, which a bare nullptr beside strings would not.
    for (const char* value : {static_cast<const char*>(nullptr), "main", "toolkit-demo "}) {
        if (value)
            setenv(kStartSceneVariable, value, 1);
        else
            unsetenv(kStartSceneVariable);
        EXPECT_FALSE(RegisterToolkitDemo()) << (value ? value : "unset");
    }
    SplashActivity::handOverScene();
    EXPECT_TRUE(ours) << "the main screen factory was left alone";

    setenv(kStartSceneVariable, kToolkitDemoName, 1);
    EXPECT_TRUE(RegisterToolkitDemo());
    unsetenv(kStartSceneVariable);
    // The temporary factory holds a reference to the local `ours`, so it must be replaced before
    // the test returns.
    SplashActivity::handOverScene = saved;
}

TEST_F(ToolkitDemoTest, RunsEveryEffectWithItsContent) {
    seconds(4);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    EXPECT_EQ(demo->buttons[0]->getPosition(), Vec2(120, 880)) << "arrived";
    EXPECT_EQ(demo->hintLayer->handSprite->getOpacity(), 255);
    EXPECT_NE(demo->swapper->getFileName(), "");
    EXPECT_FALSE(findAllByClass("ParticleSystem").empty());
}

TEST_F(ToolkitDemoTest, TapsPressButtonsBurstAndPickRows) {
    seconds(2);
    tap(120, 880);
    frames(3);
    EXPECT_LT(demo->buttons[0]->getScale(), 1) << "pressed";

    size_t before = demo->particleLayer->getChildrenCount();
    tap(700, 950);
    EXPECT_GT(demo->particleLayer->getChildrenCount(), before);

    tap(170, 480 + 260 - 33);  // the first flag row
    EXPECT_EQ(demo->picks, 1);
    // Moves up 400 units in steps of 20: the list has to scroll without counting the touch as a
    // pick, so `picks` stays at 1.
    drag(170, 300, 170, 700, 20);
    EXPECT_EQ(demo->picks, 1);
    EXPECT_GT(demo->list->getContentOffset().y, 0);
    seconds(3);
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}
