/*
 * Checks when ParticleSetup releases its bursts and what each one looks and sounds like. A queue
 * call puts nothing on the layer; the burst becomes a child of it on a later frame, so tests step
 * frames and then read bursts() and sounds(). The loud and the silent request wait separately but
 * share one kind and one position, which the latest call decides.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "tests/game/toolkit/ToolkitTest.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;
using namespace plumora;

namespace {

class ParticleSetupTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        particles = ParticleSetup::create();
        ASSERT_NE(particles, nullptr);
        layer->addChild(particles, 100);
    }
    // Keeps the order of the children; the end-size test relies on the newest burst being the
    // last.
    std::vector<ParticleSystem*> bursts() const {
        std::vector<ParticleSystem*> out;
        for (Node* child : particles->getChildren())
            if (auto* system = dynamic_cast<ParticleSystem*>(child)) out.push_back(system);
        return out;
    }
    // The base fixture clears the audio log once the layer is up, so this holds the current test's
    // sounds alone.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& play : audioCalls("playEffect")) out.push_back(play.file);
        return out;
    }
    ParticleSetup* particles = nullptr;
};

}  // namespace

// A delay of 0 still means the next tick: neither the burst nor its sound may come from inside the
// call.
TEST_F(ParticleSetupTest, ToolCompleteBurstsOnTheNextTick) {
    particles->queueBurst(false, {384, 512}, 0);
    EXPECT_TRUE(bursts().empty());
    EXPECT_TRUE(sounds().empty());
    frames(1);
    ASSERT_EQ(bursts().size(), 1u);
    ParticleSystem* burst = bursts()[0];
    EXPECT_EQ(sounds(), std::vector<std::string>{"PARTICLE 1.mp3"});
    EXPECT_EQ(burst->getFileName(), "ToolCompleteParticle.plist");
    EXPECT_EQ(burst->getPosition(), Vec2(384, 512));
    EXPECT_EQ(burst->getLocalZOrder(), ParticleSetup::kBurstZOrder);
    EXPECT_EQ(burst->getPositionType(), ParticlePositionType::Free);
    EXPECT_EQ(burst->getScaleX(), 1);
    EXPECT_EQ(burst->getScaleY(), 1);
    // The end size is drawn at random, so a range is all that can be checked.
    EXPECT_GE(burst->getEndSize(), 10);
    EXPECT_LE(burst->getEndSize(), 15);
    EXPECT_TRUE(burst->isActive());
    // The emitter exists from the first frame, but has particles to count after a further one.
    frames(1);
    EXPECT_GT(burst->getParticleCount(), 0u);
}

// 0.1 s is 6 frames, so frame 5 must still be empty. The true flag selects the other plist and
// sound, and Grouped positions in place of Free.
TEST_F(ParticleSetupTest, PhaseCompleteBurstsAfterItsDelayGroupedWithTheEmitter) {
    particles->queueBurst(true, {200, 300}, 0.1f);
    frames(5);
    EXPECT_TRUE(bursts().empty());
    frames(1);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(sounds(), std::vector<std::string>{"PARTICLE.mp3"});
    EXPECT_EQ(bursts()[0]->getFileName(), "PhaseCompleteParticle.plist");
    EXPECT_EQ(bursts()[0]->getPosition(), Vec2(200, 300));
    EXPECT_EQ(bursts()[0]->getPositionType(), ParticlePositionType::Grouped);
}

// The first request is due at frame 6. The second, made at frame 3, would be due at frame 9 by
// itself, but does not restart the wait; it changes what appears at frame 6.
TEST_F(ParticleSetupTest, APendingBurstKeepsItsTimeAndTakesTheLatestRequest) {
    particles->queueBurst(false, {100, 100}, 0.1f);
    frames(3);
    particles->queueBurst(true, {600, 700}, 0.1f);
    frames(2);
    EXPECT_TRUE(bursts().empty());
    frames(1);  // 0.1 s after the first call
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getPosition(), Vec2(600, 700));
    EXPECT_EQ(bursts()[0]->getFileName(), "PhaseCompleteParticle.plist");
    // Runs on to frame 18, well past frame 9, to show that the second request brings no burst of
    // its own.
    frames(12);
    EXPECT_EQ(bursts().size(), 1u);
    EXPECT_EQ(sounds(), std::vector<std::string>{"PARTICLE.mp3"});
}

// Both bursts appear, and both use the second call's kind and position, although the first asked
// for something else. The single sound belongs to queueBurst, and it too follows the overwritten
// kind.
TEST_F(ParticleSetupTest, TheSilentCallbackIsIndependentButSharesKindAndPosition) {
    particles->queueBurst(true, {100, 100}, 0);
    particles->queueSilentBurst(false, {400, 450}, 0);
    frames(1);
    ASSERT_EQ(bursts().size(), 2u);
    for (ParticleSystem* burst : bursts()) {
        EXPECT_EQ(burst->getFileName(), "ToolCompleteParticle.plist");
        EXPECT_EQ(burst->getPosition(), Vec2(400, 450));
    }
    EXPECT_EQ(sounds(), std::vector<std::string>{"PARTICLE 1.mp3"});
}

TEST_F(ParticleSetupTest, ToolCompleteEndSizeIsAWholeNumberFromTenToFifteen) {
    std::set<float> seen;
    // Six values are possible, so 40 draws giving fewer than four different ones would be
    // extremely unlikely. Earlier bursts may still be alive, which is why the newest is taken from
    // the back.
    for (int i = 0; i < 40; ++i) {
        particles->queueSilentBurst(false, {300, 300}, 0);
        frames(1);
        float size = bursts().back()->getEndSize();
        EXPECT_EQ(size, std::floor(size));
        EXPECT_GE(size, 10);
        EXPECT_LE(size, 15);
        seen.insert(size);
    }
    EXPECT_GE(seen.size(), 4u) << "drawn from the random source";
}

// Both kinds are released in turn, ten frames apart. Some must still be there right after the last
// one, and ten seconds later all must have removed themselves, or a long session would pile up
// dead emitters.
TEST_F(ParticleSetupTest, SpentBurstsLeaveTheLayer) {
    for (int i = 0; i < 20; ++i) {
        particles->queueBurst(i % 2 == 0, {300, 300}, 0);
        frames(10);
    }
    EXPECT_FALSE(bursts().empty());
    frames(600);
    EXPECT_TRUE(bursts().empty());
}
