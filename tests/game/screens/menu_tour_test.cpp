#include <filesystem>
#include <fstream>

#include "app/Localisation.h"
#include "engine/platform/FileUtils.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace plumora;

namespace {

using MenuTourTest = ScreensTest;

}  // namespace

// The headless session of tests/scripts/menu_tour.txt, run twice: every screen on its way is
// where the script expects it, every content file the menu screens name is there, and two runs
// with one seed end in the same state.
TEST_F(MenuTourTest, TheScriptedTourVisitsEveryMenuScreenAndRepeatsExactly) {
    std::string hashes[2];
    for (std::string& hash : hashes) {
        engine::testing::TempDir outDir;
        const std::string out = outDir.str();
        ASSERT_NO_FATAL_FAILURE(playScript("menu_tour.txt", out));
        EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
        EXPECT_TRUE(warnings().empty()) << warnings().front();
        EXPECT_EQ(LanguageID, 6) << "Bosanski was picked";
        auto* title = screenAs<TitleScreen>();
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->textTitle);
        EXPECT_EQ(hostCalls("SaveImageAndroidJNI").size(), 1u);
        EXPECT_TRUE(
            std::filesystem::exists(FileUtils::shared().writableFilePath("Image_Save.png")));
        for (const char* shot : {"menu-1-title.png", "menu-3-popup.png", "menu-6-shared.png"})
            EXPECT_TRUE(std::filesystem::exists(out + "/" + shot)) << shot;
        // The scroll view's tap line names the row's address, which differs between sessions.
        nlohmann::json state = dump();
        auto& log = state["log"];
        for (auto it = log.begin(); it != log.end();)
            it = it->get<std::string>().find("click node") == 0 ? log.erase(it) : it + 1;
        hash = harness::dumpHash(state);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(MenuTourTest, TallPhonesAndEveryTitleLanguageFindTheirPictures) {
    TitleScreen* title = titleReady({.width = 640, .height = 1136});
    ASSERT_NE(title, nullptr);
    tapAt(title, title->playButton);
    seconds(1.6);
    ASSERT_NE(screenAs<ActivitySelection>(), nullptr);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    int pictures = 0;
    for (int id = 0; id < kLanguageCount; ++id) {
        const char* picture = TitleScreen::titlePicture(id);
        if (!picture) continue;
        ++pictures;
        EXPECT_TRUE(FileUtils::shared().exists(picture)) << picture;
    }
    EXPECT_EQ(pictures, 11);
}
