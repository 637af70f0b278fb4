/*
 * Checks the arithmetic of the easing curves and the state that actions leave on a node. The curve
 * test calls the curve function directly; the others put a node in the running layer, start
 * actions, step frames of 1/60 s and compare the node's properties. A duration times 60 therefore
 * gives the number of frames an action needs.
 */
#include <cmath>

#include "EngineTest.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

using ActionTest = EngineTest;

TEST(EaseCurves, ValuesAtKnownPoints) {
    struct Case {
        EaseCurve curve;
        float parameter, t, expected;
    };
    // In raises t to the parameter and Out to its inverse: 0.5 squared is 0.25, the square root of
    // 0.25 is 0.5. InOut joins two halves, so 0.25 gives half of 0.5 squared, 0.125. The Back rows
    // leave the range 0 to 1, so clamping the result would fail here.
    const Case cases[] = {
        {EaseCurve::In, 2, 0.5f, 0.25f},
        {EaseCurve::Out, 2, 0.25f, 0.5f},
        {EaseCurve::InOut, 2, 0.25f, 0.125f},
        {EaseCurve::InOut, 2, 0.75f, 0.875f},
        {EaseCurve::InOut, 0.5f, 0.5f, 0.5f},
        {EaseCurve::ElasticOut, 1.0f, 0, 0},
        {EaseCurve::ElasticOut, 1.0f, 1, 1},
        {EaseCurve::ElasticOut, 1.0f, 0.5f,
         1 + std::pow(2.0f, -5.0f) * std::sin(0.25f * 2 * float(M_PI))},
        {EaseCurve::BackIn, 0, 1, 1},
        {EaseCurve::BackIn, 0, 0.5f, -0.0876975f},
        {EaseCurve::BackOut, 0, 0.5f, 1.0876975f},
        {EaseCurve::BounceOut, 0, 1, 1},
        {EaseCurve::BounceOut, 0, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease::apply(c.curve, c.t, c.parameter), c.expected, 1e-5)
            << "curve " << int(c.curve) << " t " << c.t;
}

TEST_F(ActionTest, EasedScaleEndsExactlyAtItsTarget) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->setScale(0);
    node->runAction(EaseElasticOut(ScaleTo::create(0.5f, 1.5f), 1.0f));
    node->runAction(EaseBackIn(MoveBy::create(0.3f, {0, -100})));
    // 30 frames are exactly 0.5 s, so the scale gets no spare frame to settle; the 0.3 s move has
    // ended at frame 18.
    frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(node->getPositionY(), -100);
}

TEST_F(ActionTest, ReversesUndoTheirForwardAction) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->setPosition(10, 10);
    node->setScale(2);
    // The forward half takes 0.5 s and ends at (40, 5), scale 3, rotation 45; the reverse takes as
    // long again, 60 frames in all. Starting away from the defaults exposes a reverse that returns
    // to them instead of to the start.
    auto* forward = Sequence::create(
        {MoveBy::create(0.2f, {30, -5}), ScaleBy::create(0.2f, 1.5f), RotateBy::create(0.1f, 45)});
    node->runAction(Sequence::create({forward, forward->reverse()}));
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-4);
    EXPECT_NEAR(node->getScale(), 2, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0, 1e-4);
}

TEST_F(ActionTest, ClonesRunIndependently) {
    Layer* layer = runLayer();
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    auto* original = Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.1f, {12, 0})});
    a->runAction(original);
    frames(3);
    // The clone is taken 3 frames into the original's delay and has to start from its own
    // beginning. Its 9 frames are 6 of delay and 3 of the 6 of the move, so x is 6.
    b->runAction(original->clone());
    frames(9);
    EXPECT_FLOAT_EQ(a->getPositionX(), 12);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0.0f + 12 * 3 / 6.0f);
}

TEST_F(ActionTest, OpacityTintJumpAndAnimationReachTheirEnds) {
    Layer* layer = runLayer();
    Sprite* sprite = Sprite::create();
    layer->addChild(sprite);
    sprite->runAction(FadeTo::create(0.2f, 100));
    sprite->runAction(TintTo::create(0.2f, 10, 20, 30));
    sprite->runAction(JumpBy::create(0.5f, {50, 0}, 40, 2));
    // Two jumps in 0.5 s take 15 frames each, so frame 7 is near the top of the first.
    frames(7);
    EXPECT_GT(sprite->getPositionY(), 0) << "mid-jump it is in the air";
    frames(30);
    EXPECT_EQ(sprite->getOpacity(), 100);
    EXPECT_EQ(sprite->getColor(), (Color3B{10, 20, 30}));
    EXPECT_NEAR(sprite->getPositionY(), 0, 1e-4);
    EXPECT_NEAR(sprite->getPositionX(), 50, 1e-4);
}

TEST_F(ActionTest, RunningTheSameActionTwiceIsIgnored) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    Action* move = MoveBy::create(1, {60, 0});
    node->runAction(move);
    node->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionTest, ActionsFindByTagAndStopByTag) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    Action* move = MoveBy::create(1, {60, 0});
    move->setTag(7);
    node->runAction(move);
    EXPECT_EQ(node->getActionByTag(7), move);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    frames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
}

TEST_F(ActionTest, MovesLandExactlyOnTheirTarget) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    node->setPosition(0.1f, 1e-7f);
    // Start plus difference can round to a neighbour of the target, so the last step has to yield
    // the target itself for the exact comparisons below to hold.
    node->runAction(MoveTo::create(0.3f, {-1000.3f, 0.7f}));
    node->runAction(RotateTo::create(0.3f, 33.3f));
    frames(18);
    EXPECT_EQ(node->getPosition(), Vec2(-1000.3f, 0.7f));
    EXPECT_EQ(node->getRotation(), 33.3f);
}

TEST_F(ActionTest, HugeRepeatOfAnInstantActionDoesNotStallTheFrame) {
    Layer* layer = runLayer();
    Node* node = Node::create();
    layer->addChild(node);
    int calls = 0;
    // The repeated action takes no time, so without a cap a single frame would make about 4.29
    // billion calls.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 0xFFFFFFFFu));
    frames(1);
    EXPECT_EQ(calls, int(Repeat::kMaxInstantRepeats));
    EXPECT_TRUE(Log::contains("0-second action cut"));
}
