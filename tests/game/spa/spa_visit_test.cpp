#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "tests/game/spa/SpaTest.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ParticleSetup.h"

using namespace plumora;

namespace {

class SpaVisitTest : public SpaTest {};

// The headless session of tests/scripts/spa_visit.txt: from the title screen into the spa and
// through all thirteen steps by touches alone; the big burst a second after the last step, the
// pulsing next button, and next leads on.
TEST_F(SpaVisitTest, TheScriptedVisitCompletesAllThirteenStepsByTouchesAlone) {
    engine::testing::TempDir outDir;
    const std::string out = outDir.str();
    ASSERT_NO_FATAL_FAILURE(playScript("spa_visit.txt", out));
    EXPECT_EQ(screenClass(), "MakeUp_View") << "next leads on to the make-up";
    // The dump written once the spa was finished holds its progress.
    nlohmann::json done = nlohmann::json::parse(std::ifstream(out + "/spa.json"));
    const nlohmann::json& spa = done["screen"];
    EXPECT_EQ(spa["class"], "Spa_View");
    for (const auto& [step, recorded] : spa["stepDone"].items())
        EXPECT_EQ(recorded.get<bool>(), step != "CucumberSlice2") << step;
    EXPECT_TRUE(spa["spaFinished"].get<bool>());
    EXPECT_EQ(spa["hairsPlucked"], 11);
    EXPECT_EQ(spa["pimplesRemoved"], 9);
    // The settings panel's next button pulsed in that dump.
    EXPECT_EQ(PulsingNextButtons(done["scene"]), 1);

    const auto last = audioCalls("playEffect", "NO PIMPLES .mp3");
    const auto burst = audioCalls("playEffect", ParticleSetup::kPhaseCompleteSound);
    ASSERT_EQ(last.size(), 1u);
    ASSERT_EQ(burst.size(), 1u) << "celebrated once";
    EXPECT_NEAR(burst[0].time - last[0].time, 1.0, 2.5 / 60);
    // The closing voice comes 1.51 s after the last pimple; the script leaves by next before
    // that, and nothing the spa scheduled starts once it has left.
    EXPECT_TRUE(audioCalls("playEffect", "HEY I AM LOOKING BEAUTIFUL NOW .mp3").empty());
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    EXPECT_TRUE(warnings().empty()) << warnings().front();

    for (const char* shot : {"spa-3-shower.png", "spa-7-slices.png", "spa-9-finished.png"})
        EXPECT_TRUE(std::filesystem::exists(out + "/" + shot)) << shot;
}

}  // namespace
