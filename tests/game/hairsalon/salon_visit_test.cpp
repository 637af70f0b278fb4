#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/game/hairsalon/SalonTest.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ParticleSetup.h"

using namespace plumora;

namespace {

using SalonVisitTest = SalonTest;

}  // namespace

// The headless session of tests/scripts/salon_visit.txt: from the title screen into the salon
// and through every step by touches alone, to the finished visit and the next button; played
// twice with one seed, it ends in the same state.
TEST_F(SalonVisitTest, TheScriptedVisitCompletesTheSalonByTouchesAloneAndRepeatsExactly) {
    engine::testing::TempDir outDir;
    const std::string out = outDir.str();
    ASSERT_NO_FATAL_FAILURE(playScript("salon_visit.txt", out));
    const std::string firstRun = harness::dumpHash(dump());
    ASSERT_NO_FATAL_FAILURE(playScript("salon_visit.txt", out));
    EXPECT_EQ(harness::dumpHash(dump()), firstRun);
    EXPECT_EQ(screenClass(), "Spa_View") << "next leads on to the spa";
    // The dump written at completion holds the salon's progress and its pulsing next button.
    nlohmann::json done = nlohmann::json::parse(std::ifstream(out + "/salon.json"));
    const nlohmann::json& salon = done["screen"];
    EXPECT_EQ(salon["salonComplete"], 1);
    EXPECT_EQ(salon["hairIsCut"], 1);
    EXPECT_TRUE(salon["rinsedAfterShampoo"].get<bool>() && salon["rinsedAfterCream"].get<bool>());
    EXPECT_EQ(plays(HairSalon::kCompleteVoice), 1u);
    EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 1u);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    for (const char* shot : {"salon-2-shower.png", "salon-5-dry.png", "salon-8-complete.png"})
        EXPECT_TRUE(std::filesystem::exists(out + "/" + shot)) << shot;
    EXPECT_EQ(PulsingNextButtons(done["scene"]), 1);
}
