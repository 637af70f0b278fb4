// What the dump shows of the menu screens: each screen's own members under "screen", the scene
// fading out under "outgoing", and the labels' text and particle systems in the node tree.
#include <functional>

#include "engine/scene/Label.h"
#include "tests/game/screens/ScreensTest.h"

using namespace engine;

using namespace plumora;
using nlohmann::json;

namespace {

// Each call to screenState() takes a new dump, so the json it returns is a snapshot: after a tap
// or a wait the tests call it again.
class ScreenStateTest : public ScreensTest {
protected:
    json screenState() const { return dump()["screen"]; }
};

// Every node of a dumped tree, depth first.
void forEachNode(const json& node, const std::function<void(const json&)>& visit) {
    // A missing tree, such as "outgoing" when no fade runs, is dumped as null and ends the walk
    // here.
    if (!node.is_object()) return;
    visit(node);
    // The node is const, so nlohmann's operator[] can't add an absent key: a dumped node must
    // carry "children" itself.
    for (const json& child : node["children"]) forEachNode(child, visit);
}

// The class is compared before the text, so "text" is read on labels alone. A hit doesn't stop the
// walk; `found` just stays true.
bool holdsLabelWithText(const json& tree, const std::string& text) {
    bool found = false;
    forEachNode(tree, [&](const json& node) {
        found = found || (node["class"] == "Label" && node["text"] == text);
    });
    return found;
}

TEST_F(ScreenStateTest, TheTitleShowsItsFlagsItsPanelAndItsPopup) {
    // Greek has no title picture: the title is a text label.
    TitleScreen* title = bootToTitle({.language = "el"});
    ASSERT_NE(title, nullptr);
    json state = screenState();
    EXPECT_EQ(state["class"], "Main_screen");
    EXPECT_EQ(state["textTitle"], true);
    EXPECT_EQ(state["titleTapped"], false);
    EXPECT_EQ(state["touchEnabled"], false) << "touches come on 3.1 s after building";
    EXPECT_EQ(state["languagePopup"], nullptr);
    EXPECT_EQ(state["settingPanel"]["class"], "SettingPanel");
    EXPECT_EQ(state["settingPanel"]["placementFlag"], 0);
    EXPECT_EQ(state["settingPanel"]["isPanelOpen"], 0);
    ASSERT_NE(title->titleLabel, nullptr);
    EXPECT_TRUE(holdsLabelWithText(dump()["scene"], title->titleLabel->getString()))
        << "a label shows its text, so a script can tell the language";

    seconds(3.2);
    EXPECT_EQ(screenState()["touchEnabled"], true);
    SettingsPanel* panel = title->settingPanel;
    tapNode(panel->settingButton);
    state = screenState()["settingPanel"];
    EXPECT_EQ(state["isPanelOpen"], 1);
    EXPECT_EQ(state["clickSoundId"], panel->clickSoundId);
    // Rules out that the comparison above passed with zero on both sides.
    EXPECT_NE(panel->clickSoundId, 0u);

    tapAt(title, title->languageButton);
    state = screenState()["languagePopup"];
    EXPECT_EQ(state["class"], "LanguageSelection");
    EXPECT_EQ(state["rows"], 55);
    EXPECT_EQ(state["contentOffset"].size(), 2u);
    EXPECT_EQ(state["touchEnabled"], true);
    back();
    EXPECT_EQ(screenState()["languagePopup"], nullptr) << "the back key closed it";

    // The popup has to be closed by now, because the screen ignores taps on its own nodes while it
    // is open.
    tapAt(title, title->title);
    EXPECT_EQ(screenState()["titleTapped"], true);
}

// The popup's own close button removes it without going through the screen; the screen's member
// and the dump both report it closed.
TEST_F(ScreenStateTest, APopupClosedByItsOwnButtonIsReportedClosed) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(screenState()["class"], "Level_Screen");
    tapAt(level, level->languageButton);
    auto* popup = dynamic_cast<LanguagePopup*>(findByClass("LanguageSelection"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screenState()["languagePopup"]["class"], "LanguageSelection");
    EXPECT_EQ(level->languagePopup, popup);
    tapAt(popup, popup->closeButton);
    // The member is read one frame after the tap. The local `popup` isn't used again, since its
    // removal may have freed it.
    frames(1);
    EXPECT_EQ(screenState()["languagePopup"], nullptr);
    EXPECT_EQ(level->languagePopup, nullptr) << "no pointer to the removed popup";
}

// The same dump is read twice: five frames into the fade, when both scenes exist, and after 1.6 s,
// when the fade is over and "outgoing" is null again.
TEST_F(ScreenStateTest, DuringTheFadeTheTitleIsTheSceneGoingOut) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dump()["outgoing"], nullptr);
    tapAt(title, title->playButton);
    frames(5);
    json d = dump();
    EXPECT_EQ(d["screen"]["class"], "Level_Screen") << "the incoming screen, as the scene";
    ASSERT_TRUE(d["outgoing"].is_object());
    EXPECT_EQ(d["outgoing"]["children"][0]["class"], "Main_screen");
    EXPECT_EQ(d["scene"]["children"][0]["class"], "Level_Screen");

    seconds(1.6);
    d = dump();
    EXPECT_EQ(d["outgoing"], nullptr);
    auto* level = screenAs<ActivitySelection>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->skyParticle, nullptr);
    // `sky` points into `d`, so `d` must not be reassigned while it is in use. With several
    // matches the last one would win.
    const json* sky = nullptr;
    forEachNode(d["scene"], [&](const json& node) {
        if (node["class"] == "ParticleSystem" && node["file"] == "SkyParticle.plist") sky = &node;
    });
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ((*sky)["active"], level->skyParticle->isActive());
    // No frame passes between the dump and this read, so the live count must equal the dumped one
    // exactly. The next check keeps zero from matching zero.
    EXPECT_EQ((*sky)["particles"], level->skyParticle->getParticleCount());
    EXPECT_GT(level->skyParticle->getParticleCount(), 0u);
}

}  // namespace
