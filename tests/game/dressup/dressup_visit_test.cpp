#include "engine/platform/FileUtils.h"
#include "tests/game/dressup/DressupTest.h"
#include "tests/game/screens/Picture.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace plumora;

using namespace plumora;

namespace {

using DressupVisitTest = DressupTest;

}  // namespace

// The headless session of tests/scripts/dressup_visit.txt: from the title screen into the
// dress-up, an item in each of the ten categories, the look finished and shared.
TEST_F(DressupVisitTest, TheScriptedVisitDressesTheGirlFinishesTheLookAndSharesIt) {
    engine::testing::TempDir outDir;
    const std::string out = outDir.str();
    ASSERT_NO_FATAL_FAILURE(playScript("dressup_visit.txt", out));
    auto* view = screenAs<DressUp>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->finished());
    for (size_t k = 2; k <= 10; ++k) EXPECT_NE(view->progress.wornItem[k], 0) << k;
    EXPECT_EQ(view->progress.wornItem[1], 0) << "the top took the dress off";
    EXPECT_EQ(view->progress.triedCategory[1], 3);
    EXPECT_EQ(Wh_Dress, 0) << "the top took the dress off";
    EXPECT_EQ(Wh_Top, 1);
    EXPECT_EQ(Wh_Bottom, 8);
    EXPECT_EQ(Wh_Shoes, 5);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI").size(), 1u);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    // The shared picture is the design size, and the girl stands in its middle: there it is not
    // the room behind her.
    Picture saved = Picture::load(FileUtils::shared().writableFilePath("Image_Save.png"));
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024);
    Picture room = Picture::load(FileUtils::shared().fullPathFor("Drsp_Background-i-pad.png"));
    ASSERT_EQ(room.width, 768);
    for (int y : {420, 512, 600}) EXPECT_NE(saved.at(384, y), room.at(384, y)) << y;
    EXPECT_EQ(saved.at(20, 900), room.at(20, 900)) << "the room around her";
}
