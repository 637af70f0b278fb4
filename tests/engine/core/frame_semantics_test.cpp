/*
 * Checks on which frame actions, timers, scene switches, touches and background results take
 * effect. A test builds its nodes, enters a scene (which uses up one frame), then steps the shared
 * director a counted number of times and compares the state between steps. A step is 1/60 s, so an
 * expected frame is the duration times 60, counted from when the action or timer was added. The
 * director and the frame clock are global; the fixture resets both before each test, so no test
 * may rely on what another left behind.
 */
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/action/Actions.h"
#include "engine/core/FrameClock.h"
#include "engine/core/BackgroundWork.h"
#include "engine/runtime/Scheduler.h"

using namespace engine;

using FrameSemantics = EngineTest;

// 60 units in 1 s is 1 unit a frame. Adding the action moves nothing by itself, so x is 0 until
// the next step makes it 1. The 58 steps after that bring the count to 59, where the action must
// still be running; the 60th ends it.
TEST_F(FrameSemantics, ActionFirstMovesItsNodeInTheFrameAfterItRan) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->runAction(MoveBy::create(1, {60, 0}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    frames(58);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "a 60-frame action ends on frame 60";
}

// A duration of 0 does not mean "at once": both actions wait for the next step, which is why the
// node is still visible right after `runAction`. That one step then applies and removes both.
TEST_F(FrameSemantics, ZeroSecondActionCompletesInItsFirstStep) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->runAction(MoveTo::create(0, {5, 7}));
    node->runAction(Hide::create());
    EXPECT_TRUE(node->isVisible());
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 7));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The delay times 60 gives the frame: 0.1 s is 6, 1.5 s is 90, 3.1 s is 186. A delay of 0 still
// waits for frame 1. The float 0.1f is a hair more than six steps of 1.0/60, so the timer has to
// tolerate rounding, or it would fire on frame 7.
TEST_F(FrameSemantics, OneShotTimersFireOnTheFrameTheirDelayIsReached) {
    Layer* layer = runLayer();
    struct Case {
        float delay;
        int expectedFrame;
    };
    const std::vector<Case> cases = {{0, 1}, {1.0f / 60, 1}, {0.1f, 6}, {1.5f, 90}, {3.1f, 186}};
    // -1 matches no expected frame, so a timer that never fires shows up as a mismatch.
    std::vector<int> firedAt(cases.size(), -1);
    int frame = 0;
    // The callbacks take `i` by value because the loop variable is gone when they run, but `frame`
    // by reference because they must read the count at the moment they fire.
    for (size_t i = 0; i < cases.size(); ++i)
        layer->scheduleOnce(
            "t" + std::to_string(i), [&, i](float) { firedAt[i] = frame; }, cases[i].delay);
    for (frame = 1; frame <= 200; ++frame) frames(1);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(firedAt[i], cases[i].expectedFrame) << "delay " << cases[i].delay;
}

TEST_F(FrameSemantics, SchedulingAPendingKeyAgainKeepsTheFirstTiming) {
    Layer* layer = runLayer();
    int fired = 0, frame = 0, firedAt = 0;
    auto callback = [&](float) {
        ++fired;
        firedAt = frame;
    };
    layer->scheduleOnce("burst", callback, 0.1f);
    for (frame = 1; frame <= 3; ++frame) frames(1);
    // Three frames have passed. Restarting the delay here would fire on frame 9, and adding a
    // second timer would make `fired` 2; the expected single call on frame 6 rules out both.
    layer->scheduleOnce("burst", callback, 0.1f);
    for (; frame <= 20; ++frame) frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, 6);
}

// The key must count as free while its callback runs; otherwise the inner call would be taken for
// a repeat of a pending key and dropped, leaving `fired` at 1. The callback refers to the local
// `again`, which works because the third call schedules nothing more, so no timer outlives the
// test.
TEST_F(FrameSemantics, OneShotCallbackMayScheduleItsOwnKeyAgain) {
    Layer* layer = runLayer();
    int fired = 0;
    std::function<void(float)> again = [&](float) {
        if (++fired < 3) layer->scheduleOnce("again", again, 0);
    };
    layer->scheduleOnce("again", again, 0);
    frames(5);
    EXPECT_EQ(fired, 3);
}

// 0.25 s is 15 frames, so the calls fall on 15, 30 and 45: the repeat count comes on top of the
// first call. Running on to frame 120 would expose a surplus call, the first of which would come
// on frame 60.
TEST_F(FrameSemantics, IntervalTimerKeepsItsPeriodAndRepeatCount) {
    Layer* layer = runLayer();
    std::vector<long> firedFrames;
    layer->schedule(
        "tick", [&](float) { firedFrames.push_back(FrameClock::frame()); }, 0.25f, 2);
    long start = FrameClock::frame();
    frames(120);
    ASSERT_EQ(firedFrames.size(), 3u) << "repeat 2 means three calls";
    EXPECT_EQ(firedFrames[0] - start, 15);
    EXPECT_EQ(firedFrames[1] - start, 30);
    EXPECT_EQ(firedFrames[2] - start, 45);
}

// The first move takes 30 frames, and the function is called on frame 30 itself, not on 31. No
// time is left over in that frame, so y is still 0; frame 31 gives the second move its first 1/30
// of 30 units. The whole sequence therefore ends on frame 60, with no frame lost between steps.
TEST_F(FrameSemantics, SequenceMovesOnWithinTheFrameThatEndsAStep) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    long calledAt = -1;
    long start = FrameClock::frame();
    node->runAction(Sequence::create({MoveBy::create(0.5f, {30, 0}),
                                      CallFunc::create([&] { calledAt = FrameClock::frame(); }),
                                      MoveBy::create(0.5f, {0, 30})}));
    frames(30);
    EXPECT_EQ(calledAt - start, 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
    frames(1);
    EXPECT_NEAR(node->getPositionY(), 1, 1e-4);
    frames(29);
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One round lasts 2 + 0.2 + 0.2 = 2.4 s, or 144 frames, and the call comes 120 frames into it. The
// pulses are due on 120, 264, 408 and 552, all within the 600 frames run. A round that lost even
// one frame at a step or at the restart would shift the later pulses.
TEST_F(FrameSemantics, RepeatForeverAroundADelayKeepsAnExactPeriod) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    std::vector<long> pulses;
    long start = FrameClock::frame();
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(2), CallFunc::create([&] { pulses.push_back(FrameClock::frame()); }),
         ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1)})));
    frames(60 * 10);
    ASSERT_GE(pulses.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(pulses[i] - start, 120 + 144 * long(i));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Five rounds of 6 frames make 30. The count is still 1 on frame 29 and 0 on frame 30, so the
// rounds follow each other without a gap.
TEST_F(FrameSemantics, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->runAction(Repeat::create(MoveBy::create(0.1f, {1, 0}), 5));
    frames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The move is done on frame 30, but the spawn counts as one action and stays until its longest
// member, the 60-frame rotation, is done.
TEST_F(FrameSemantics, SpawnRunsTogetherForTheLongestDuration) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->runAction(Spawn::create({MoveBy::create(0.5f, {30, 0}), RotateBy::create(1, 90)}));
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameSemantics, NodesOutsideTheRunningSceneWaitAndRemovalStopsThem) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    node->retain();  // kept outside the scene across frames
    node->runAction(MoveBy::create(1, {60, 0}));
    int fired = 0;
    node->scheduleOnce(
        "t", [&](float) { ++fired; }, 0);
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0) << "not in the scene yet";
    EXPECT_EQ(fired, 0);
    // Time spent outside the scene is not made up: the first frame inside gives x = 1, not 11, and
    // the zero-delay timer fires only now.
    layer->addChild(node);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    EXPECT_EQ(fired, 1);
    // Leaving the scene drops the actions instead of pausing them. The reference taken above keeps
    // the node valid for the count that follows, and `release` then balances it.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(FrameSemantics, StoppingASequenceStopsTheActionItIsIn) {
    Layer* layer = runLayer();
    // Counts its `stop` calls in an int owned by the test. `clone` hands on the same pointer, so a
    // copy would report to the same counter.
    struct Probe : ActionInterval {
        int* stops;
        static Probe* make(int* stops) {
            auto* p = new Probe();
            p->stops = stops;
            p->initWithDuration(1);
            p->autorelease();
            return p;
        }
        Probe* clone() const override { return make(stops); }
        void stop() override {
            ++*stops;
            ActionInterval::stop();
        }
    };
    int stops = 0;
    Node* node = Node::create();
    layer->addChild(node);
    Action* sequence =
        node->runAction(Sequence::create({DelayTime::create(0.1f), Probe::make(&stops)}));
    // The delay ends on frame 6, so frame 12 is well inside the probe's 60 frames. It cannot have
    // ended by itself, and the one `stop` counted must come from stopping the sequence around it.
    frames(12);
    node->stopAction(sequence);
    EXPECT_EQ(stops, 1);
}

// Each node leaves the layer while its own action or timer is still being run, so the loop that
// called it must cope with the node going away. The sequence also has a move left after the
// removal. 20 frames cover both: the sequence's callback is due on frame 6, and the timer without
// an interval runs from the first frame.
TEST_F(FrameSemantics, RemovingANodeFromItsOwnCallbackIsSafe) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->runAction(Sequence::create({DelayTime::create(0.1f),
                                      CallFunc::create([](Node* n) { n->removeFromParent(); }),
                                      MoveBy::create(1, {10, 0})}));
    Node* other = Node::create();
    layer->addChild(other);
    other->schedule("remove-self", [other](float) { other->removeFromParent(); });
    frames(20);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// `replaceScene` only notes the request. The callback still sees the old scene, the switch follows
// once the frame's work is done, and the new scene's actions get their first step in the next
// frame: x is 0, then 1.
TEST_F(FrameSemantics, ReplacedSceneTakesOverAtTheEndOfTheFrame) {
    Layer* first = runLayer();
    Scene* next = Scene::create();
    Node* probe = Node::create();
    next->addChild(probe);
    probe->runAction(MoveBy::create(1, {60, 0}));
    bool replacedInCallback = false;
    first->scheduleOnce(
        "go",
        [&](float) {
            Director::shared().replaceScene(next);
            replacedInCallback = Director::shared().getRunningScene() == next;
        },
        0);
    frames(1);
    EXPECT_FALSE(replacedInCallback) << "the switch waits for the end of the frame";
    EXPECT_EQ(Director::shared().getRunningScene(), next);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 0) << "entered at the end of the frame";
    frames(1);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 1);
}

namespace {
// Adds up touches, not calls, since one call may carry several fingers.
struct CountingLayer : Layer {
    int began = 0, ended = 0, cancelled = 0, back = 0;
    static CountingLayer* create() { return makeAutoreleased<CountingLayer>(); }
    void onTouchesBegan(const std::vector<Touch*>& t) override { began += int(t.size()); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { ended += int(t.size()); }
    void onTouchesCancelled(const std::vector<Touch*>& t) override { cancelled += int(t.size()); }
    void onKeyBackClicked() override { ++back; }
};
}  // namespace

// The first frame only starts the fade, at its end. The fade itself is 1.5 s, or 90 frames: 1 + 88
// = 89 leave it running and the next one ends it. Input during the fade is dropped, not kept for
// later, so `back` counts just the second key press and `began` just finger 2. Finger 1 lifts
// after the fade, but the layer never saw it go down, so its end is withheld too.
TEST_F(FrameSemantics, FadeRunsTheNewSceneAtOnceButHoldsInputUntilItEnds) {
    runLayer();
    Scene* next = Scene::create();
    CountingLayer* layer = CountingLayer::create();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    next->addChild(layer);
    int timerFired = 0;
    layer->scheduleOnce(
        "t", [&](float) { ++timerFired; }, 0);
    Director::shared().replaceSceneWithFade(next, 1.5f);
    frames(1);
    EXPECT_TRUE(Director::shared().isInTransition());
    Director& d = Director::shared();
    d.queueTouch(TouchPhase::Began, 1, {100, 100});  // down during the fade
    d.queueBackKey();
    frames(1);
    EXPECT_EQ(timerFired, 1) << "the incoming scene's timers run during the fade";
    frames(88);
    EXPECT_TRUE(Director::shared().isInTransition());
    frames(1);
    EXPECT_FALSE(Director::shared().isInTransition());
    d.queueTouch(TouchPhase::Ended, 1, {100, 100});  // the finger from the fade lifts
    d.queueTouch(TouchPhase::Began, 2, {200, 200});
    d.queueBackKey();
    frames(1);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 0) << "a finger that went down during the fade is ignored";
    EXPECT_EQ(layer->back, 1);
}

TEST_F(FrameSemantics, TheOutgoingScenePlaysOutTheFadeDeafAndRefusesAnotherReplacement) {
    Director& d = Director::shared();
    Scene* old = Scene::create();
    CountingLayer* layer = CountingLayer::create();
    layer->retain();  // looked at after its scene is gone
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    old->addChild(layer);
    Node* node = Node::create();
    layer->addChild(node);
    d.runWithScene(old);
    frames(1);
    d.queueTouch(TouchPhase::Began, 1, {100, 100});
    frames(1);
    ASSERT_EQ(layer->began, 1);

    node->runAction(MoveBy::create(1, {60, 0}));
    int ticks = 0;
    layer->schedule("tick", [&](float) { ++ticks; });
    Scene* next = Scene::create();
    d.replaceSceneWithFade(next, 1.5f);
    frames(1);
    EXPECT_EQ(layer->cancelled, 1) << "the finger down when the fade began ends as a cancel";
    d.queueTouch(TouchPhase::Began, 2, {100, 100});
    d.queueTouch(TouchPhase::Ended, 2, {100, 100});
    d.queueBackKey();
    d.replaceScene(Scene::create());
    // With the frame that started the fade this makes 30 steps, hence x = 30 and 30 ticks. The sum
    // of 1 checked below is the touch that began before the fade; finger 2 and the back key add
    // nothing.
    frames(29);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30) << "its actions run through the fade";
    EXPECT_EQ(ticks, 30) << "and its timers";
    EXPECT_EQ(layer->began + layer->ended + layer->back, 1) << "but it takes no input";
    EXPECT_TRUE(Log::contains("refused"));
    // 29 + 60 = 89 fade frames, so the old scene is still running; the 90th makes it exit and lets
    // `next` stay alone.
    frames(60);
    EXPECT_TRUE(layer->isRunning());
    frames(1);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(d.getRunningScene(), next) << "the refused replacement never happens";
    EXPECT_FALSE(layer->isRunning()) << "it exits when the fade ends";
    int ticksAtTheEnd = ticks;
    frames(5);
    EXPECT_EQ(ticks, ticksAtTheEnd);
    layer->release();
}

// The handler takes its own layer out of the scene while touches are being delivered, and the end
// of the same finger is already queued behind it, with its target gone.
TEST_F(FrameSemantics, ReplacingTheSceneFromATouchHandlerIsSafe) {
    struct Leaver : Layer {
        static Leaver* create() { return makeAutoreleased<Leaver>(); }
        void onTouchesBegan(const std::vector<Touch*>&) override {
            Director::shared().replaceScene(Scene::create());
            removeFromParent();
        }
    };
    Scene* scene = Scene::create();
    Leaver* leaver = Leaver::create();
    leaver->setTouchEnabled(true);
    scene->addChild(leaver);
    Director::shared().runWithScene(scene);
    frames(1);
    Director::shared().queueTouch(TouchPhase::Began, 1, {10, 10});
    Director::shared().queueTouch(TouchPhase::Ended, 1, {10, 10});
    frames(2);
    // Just the addresses are compared, as the old scene may be destroyed by now. The new scene was
    // created while the old one still existed, so the two cannot share an address.
    EXPECT_NE(Director::shared().getRunningScene(), scene);
}

// Work off the frame lands at the start of the next step, before its clock advances, in the
// order posted, however long it takes; a `done` that posts more waits for the step after.
TEST_F(FrameSemantics, WorkOffTheFrameLandsAtTheNextBoundary) {
    runLayer();
    frames(3);
    const double postedAt = FrameClock::now();
    std::vector<std::string> landed;
    std::vector<double> landedAt;
    auto record = [&](const std::string& name) {
        landed.push_back(name);
        landedAt.push_back(FrameClock::now());
    };
    auto slow = std::make_shared<long>(0);
    BackgroundWork::shared().post(
        [slow] {
            // Long enough that the quick job could finish first if jobs ran side by side; the
            // results must still land in the order posted.
            for (long i = 0; i < 20'000'000; ++i) *slow += i % 7;
        },
        [&] {
            record("slow");
            BackgroundWork::shared().post([] {}, [&] { record("posted by done"); });
        });
    BackgroundWork::shared().post([] {}, [&] { record("quick"); });
    EXPECT_TRUE(landed.empty()) << "nothing lands within the frame that posted it";
    frames(1);
    EXPECT_EQ(landed, (std::vector<std::string>{"slow", "quick"}));
    // Both times equal the time of posting, which shows that the results land before the step
    // advances the clock.
    EXPECT_EQ(landedAt, (std::vector<double>{postedAt, postedAt}));
    EXPECT_GT(*slow, 0);
    frames(1);
    ASSERT_EQ(landed.size(), 3u);
    EXPECT_EQ(landed[2], "posted by done");
    EXPECT_TRUE(BackgroundWork::shared().idle());
}

// A reset waits for the work (a file being written is finished) but hands nothing back.
TEST_F(FrameSemantics, AResetFinishesTheWorkAndForgetsItsResults) {
    runLayer();
    bool worked = false, landed = false;
    // The job writes to locals of this test, which holds only because `reset` waits for it. The
    // frame stepped afterwards gives a leftover result its chance to land.
    BackgroundWork::shared().post([&] { worked = true; }, [&] { landed = true; });
    Director::shared().reset();
    EXPECT_TRUE(worked);
    EXPECT_TRUE(BackgroundWork::shared().idle());
    frames(1);
    EXPECT_FALSE(landed);
}
