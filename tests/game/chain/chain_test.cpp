#include <filesystem>
#include <fstream>

#include "dressup/DressUp.h"
#include "engine/media/Texture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "makeup/MakeUp.h"
#include "tests/game/screens/Picture.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace plumora;

using namespace plumora;

namespace {

using ChainTest = ScreensTest;

nlohmann::json Dumped(const std::string& path) {
    return nlohmann::json::parse(std::ifstream(path));
}

// What a round of the chain leaves behind.
struct Held {
    size_t textures, textureBytes, nodes;
    bool operator==(const Held&) const = default;
};
void PrintTo(const Held& held, std::ostream* os) {
    *os << held.textures << " textures, " << held.textureBytes << " bytes, " << held.nodes
        << " nodes";
}

}  // namespace

// The headless session of tests/scripts/chain.txt: the four activities one after another, each
// completed and left by its pulsing next button, the look finished in the dress-up and shared.
TEST_F(ChainTest, TheScriptedChainCompletesEveryActivityAndSharesThePictureOfTheGirl) {
    engine::testing::TempDir outDir;
    const std::string out = outDir.str();
    ASSERT_NO_FATAL_FAILURE(playScript("chain.txt", out));

    const nlohmann::json salon = Dumped(out + "/chain-salon.json");
    EXPECT_EQ(salon["screen"]["salonComplete"], 1);
    EXPECT_EQ(PulsingNextButtons(salon["scene"]), 1);
    const nlohmann::json spa = Dumped(out + "/chain-spa.json");
    EXPECT_TRUE(spa["screen"]["spaFinished"].get<bool>());
    EXPECT_EQ(PulsingNextButtons(spa["scene"]), 1);
    const nlohmann::json makeup = Dumped(out + "/chain-makeup.json");
    for (const auto& done : makeup["screen"]["categoryDone"]) EXPECT_GT(done.get<int>(), 0);
    EXPECT_EQ(makeup["screen"]["sprayState"], MakeUp::kDyeFinished);
    EXPECT_EQ(PulsingNextButtons(makeup["scene"]), 1);

    auto* view = screenAs<DressUp>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->finished());
    for (size_t k = 1; k <= 10; ++k) EXPECT_GT(view->progress.triedCategory[k], 0) << k;
    const auto shares = hostCalls("SaveImageAndroidJNI");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].args, std::vector<std::string>{"Image_Save.png"});
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    EXPECT_TRUE(warnings().empty()) << warnings().front();

    // The shared picture is the design size; down its middle it is the girl exactly as she stood
    // on screen before done, and where the done button and the strips were it is the room.
    Picture saved = Picture::load(FileUtils::shared().writableFilePath("Image_Save.png"));
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024);
    Picture dressed = Picture::load(out + "/dressup-4-dressed.png");
    Picture room = Picture::load(FileUtils::shared().fullPathFor("Drsp_Background-i-pad.png"));
    ASSERT_EQ(dressed.width, 768);
    ASSERT_EQ(room.width, 768);
    for (int y = 150; y <= 700; y += 50) {
        EXPECT_EQ(saved.at(384, y), dressed.at(384, y)) << y;
        EXPECT_NE(saved.at(384, y), room.at(384, y)) << y;
    }
    for (auto [x, y] : {std::pair{700, 70}, {76, 560}, {714, 420}}) {
        EXPECT_NE(dressed.at(x, y), room.at(x, y)) << x << "," << y << " a button on screen";
        EXPECT_EQ(saved.at(x, y), room.at(x, y)) << x << "," << y << " the room in the picture";
    }
}

// Round and round the chain, title to title: the purges on the way leave the texture cache and
// the scene graph at the title as they were when the game started, round after round.
TEST_F(ChainTest, EveryRoundOfTheChainEndsHoldingTheSameTexturesAndNodes) {
    engine::testing::TempDir outDir;
    const std::string out = outDir.str();
    const auto scripts = std::filesystem::path(__FILE__).parent_path() / "../../scripts";
    std::ostringstream text;
    text << std::ifstream(scripts / "chain.txt").rdbuf()
         << std::ifstream(scripts / "chain_home.txt").rdbuf();
    host::Script round;
    host::ScriptError error;
    ASSERT_TRUE(host::parseScript(text.str(), round, error)) << error.text();
    ASSERT_TRUE(host::resolveScriptFiles(round, out, error)) << error.text();
    boot();
    // Pictures hold pixels once drawn: a screenshot draws the title first.
    auto held = [&] {
        EXPECT_TRUE(session().screenshot(out + "/title.png"));
        return Held{TextureCache::shared().size(), TextureCache::shared().bytes(),
                    Node::liveCount()};
    };
    seconds(1.6);  // the title as long as each round's way home leaves it
    const Held booted = held();
    EXPECT_GT(booted.textureBytes, 0u);
    for (int k = 0; k < 3; ++k) {
        std::ostringstream err;
        ASSERT_EQ(host::runScript(session(), round, err), host::kScriptOk) << k << err.str();
        EXPECT_EQ(held(), booted) << "round " << k;
    }
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}
