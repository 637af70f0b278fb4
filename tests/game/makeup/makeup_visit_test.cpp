#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/game/makeup/MakeupTest.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ParticleSetup.h"

using namespace plumora;

namespace {

using MakeUpVisitTest = MakeupTest;

// The buttons of a dumped scene tree that show `file`.
std::vector<nlohmann::json> ButtonsShowing(const nlohmann::json& scene, const std::string& file) {
    std::vector<nlohmann::json> found;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node["class"] == "MenuItemImage" && node["file"] == file) found.push_back(node);
        for (const auto& child : node["children"]) walk(child);
    };
    walk(scene);
    return found;
}

}  // namespace

// The headless session of tests/scripts/makeup_visit.txt: from the title screen into the
// make-up, every category used and the dye sprayed to the full by touches alone, the completion,
// then home and back in; played twice with one seed, it ends in the same state.
TEST_F(MakeUpVisitTest, TheScriptedVisitCompletesTheMakeUpAndTheLookOutlivesTheScene) {
    engine::testing::TempDir outDir;
    const std::string out = outDir.str();
    ASSERT_NO_FATAL_FAILURE(playScript("makeup_visit.txt", out));
    const std::string firstRun = harness::dumpHash(dump());
    ASSERT_NO_FATAL_FAILURE(playScript("makeup_visit.txt", out));
    EXPECT_EQ(harness::dumpHash(dump()), firstRun);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    EXPECT_EQ(plays(MakeUp::kCompleteVoice), 1u);
    EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 1u);

    // At completion: every category done, the dye stored, the next button pulsing.
    const nlohmann::json done = nlohmann::json::parse(std::ifstream(out + "/makeup-complete.json"));
    EXPECT_EQ(done["screen"]["categoryDone"], nlohmann::json({111, 111, 111, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(done["screen"]["sprayState"], MakeUp::kDyeFinished);
    EXPECT_EQ(done["state"]["isDyeApply"], 5);
    EXPECT_EQ(done["state"]["Wh_Hair"], 7);
    const auto next = ButtonsShowing(done["scene"], "Setting_next.png");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_GT(next[0]["actions"].get<int>(), 0);

    // Back in: the same face, hair and dye, on a fresh visit.
    auto* view = screenAs<MakeUp>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->progress.categoryDone[1], 0);
    for (const char* file :
         {"makeup_blush_3.png", "makeup_Earring_3.png", "makeup_lip_3.png",
          "makeup_Eye_lance_3.png", "makeup_Eye_shadow_3.png", "makeup_Eye_lash_3.png",
          "makeup_Eye_brow_3.png", "makeup_HairClr_Front_7.png", "makeup_HairClr_Back_7.png",
          "makeup_Hair_Front_7.png", "makeup_Hair_Back_7.png"})
        EXPECT_NE(findByFile(file), nullptr) << file;
    EXPECT_EQ(view->dyeFrontHair->getColor(), MakeUp::kDyeColours[5]);
    EXPECT_EQ(view->dyeFrontHair->getScaleX(), 1);
    for (const char* shot : {"makeup-2-blush.png", "makeup-9-hairstyle.png", "makeup-10-dyed.png",
                             "makeup-12-again.png"})
        EXPECT_TRUE(std::filesystem::exists(out + "/" + shot)) << shot;
}
