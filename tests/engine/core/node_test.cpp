/*
 * Checks nodes without running a scene: their boxes and coordinate conversions, child order and
 * ownership, sprites without a picture, deferred sizes and culling, along with the shared random
 * source. The geometry tests set position, anchor, scale and rotation and compare the result with
 * boxes worked out by hand. The last tests use small node and renderer types of their own that
 * count measurements or record what is drawn. The random tests need no director and so do without
 * the fixture.
 */
#include <cmath>

#include "EngineTest.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;

using NodeTest = EngineTest;

namespace {
// Compares with a tolerance because the sine and cosine of a rotation leave small rounding errors.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

TEST_F(NodeTest, BoundingBoxIncludesScaleAnchorAndRotation) {
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // A 20 × 40 node anchored at its centre starts at (100 - 10, 200 - 20) = (90, 180). A quarter
    // turn swaps the sides, giving 40 × 20 from (80, 190). A negative scale mirrors the node, yet
    // the box keeps a positive width.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, {90, 180, 20, 40}},    {{0, 0}, 1, 1, 0, {100, 200, 20, 40}},
        {{0.5f, 0.5f}, 2, 0.5f, 0, {80, 190, 40, 20}}, {{0.5f, 0.5f}, 1, 1, 90, {80, 190, 40, 20}},
        {{0.5f, 0.5f}, -1, 1, 0, {90, 180, 20, 40}},   {{0.5f, 0.5f}, 0, 0, 0, {100, 200, 0, 0}},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setContentSize({20, 40});
        node->setPosition(100, 200);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        Rect box = node->getBoundingBox();
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scaleX << "," << c.scaleY << " rot " << c.rotation);
        expectRect(box, c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST_F(NodeTest, LayerScaledAboutItsTopKeepsTopEdgeAndConvertsTouches) {
    Layer* layer = Layer::create();
    layer->setAnchorPoint({0.5f, 1});
    layer->setScale(1, 0.75f);
    Node* button = Node::create();
    button->setContentSize({100, 100});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(384, 100);
    layer->addChild(button);
    // Top edge fixed, the picture shrinks towards it.
    EXPECT_NEAR(layer->convertToWorldSpace({0, 1024}).y, 1024, 1e-3);
    // Distances from the top shrink to three quarters: 1024 - 1024 · 0.75 = 256. The button's
    // centre goes to world y 1024 - 924 · 0.75 = 331 and has to come back as 100 below.
    EXPECT_NEAR(layer->convertToWorldSpace({0, 0}).y, 256, 1e-3);
    // A world touch on the shrunk button lands on it in the layer's space.
    Vec2 onButton = button->convertToWorldSpace({50, 50});
    Vec2 inLayer = layer->convertToNodeSpace(onButton);
    EXPECT_TRUE(button->getBoundingBox().containsPoint(inLayer));
    EXPECT_NEAR(inLayer.x, 384, 1e-3);
    EXPECT_NEAR(inLayer.y, 100, 1e-3);
}

TEST_F(NodeTest, NodeScaledToZeroConvertsWithoutNaN) {
    Node* node = Node::create();
    // A zero scale has no inverse. The test asks for finite coordinates, not for particular ones.
    node->setScale(0);
    Vec2 p = node->convertToNodeSpace({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(NodeTest, ANodeScaledToZeroContainsNoPoint) {
    struct Case {
        const char* name;
        float scaleX, scaleY, parentScale;
        bool hit;
    };
    const Case cases[] = {{"shown", 1, 1, 1, true},
                          {"flat", 1, 0, 1, false},
                          {"thin", 0, 1, 1, false},
                          {"hidden", 0, 0, 1, false},
                          {"in a hidden parent", 1, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        Node* node = Node::create();
        node->setContentSize({100, 100});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(200, 200);
        node->setScale(c.scaleX, c.scaleY);
        parent->addChild(node);
        // The centre (the node's position) and a point inside its unscaled area.
        for (Vec2 p : {Vec2(200, 200), Vec2(230, 240)}) {
            // The centre is the hard case, since a node scaled to zero collapses onto its position
            // and an edge-inclusive box would still hold it. The other point is 30 and 40 away,
            // within the half size of 50.
            EXPECT_EQ(node->containsWorldPoint(p), c.hit) << p.x << "," << p.y;
            if (c.parentScale == 1) {  // the parent's space is the world's
                EXPECT_EQ(node->boundingBoxContains(p), c.hit);
            }
        }
    }
}

TEST_F(NodeTest, ZOrderTiesKeepInsertionOrderAndReorderMovesToTheEnd) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    // The z value does not change, but setting it counts as a fresh insertion, so a moves behind
    // c.
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
}

TEST_F(NodeTest, ParentRetainsChildrenAndAutoreleaseDrainsAtFrameEnd) {
    Node* parent = Node::create();
    // Without this reference the drain below would free the parent, and the child with it.
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    AutoreleasePool::shared().drain();
    // The child had two references, one from its creation that the pool gives up and one from its
    // parent, which is the one left.
    EXPECT_EQ(child->referenceCount(), 1);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->release();
}

TEST_F(NodeTest, AddChildRejectsCyclesAndSecondParents) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // This call and the next would make a node its own ancestor, and a walk over the children
    // would not end. A refused call leaves the tree as it was.
    b->addChild(a);
    a->addChild(a);
    Node* other = Node::create();
    other->addChild(b);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST(RandomTest, SeededSourcesRepeatAndStayInRange) {
    Random& r = Random::shared();
    r.seed(42);
    uint32_t first = r.next32();
    int32_t first48 = r.next48();
    // One seed sets both sources, so the same calls in the same order give the same numbers again.
    r.seed(42);
    EXPECT_EQ(r.next32(), first);
    EXPECT_EQ(r.next48(), first48);
    for (int i = 0; i < 10000; ++i) {
        double open = r.uniformOpen(), closed = r.uniformClosed(), d48 = r.nextDouble48();
        ASSERT_TRUE(open >= 0 && open < 1);
        // Of the three fractions, this is the one that may be 1 itself.
        ASSERT_TRUE(closed >= 0 && closed <= 1);
        ASSERT_TRUE(d48 >= 0 && d48 < 1);
        ASSERT_GE(r.next48(), 0);
    }
}

TEST(RandomTest, FortyEightBitSourceFollowsTheClassicGenerator) {
    // srand48(0) then lrand48() gives 366850414 on every conforming C library.
    Random& r = Random::shared();
    r.seed(0);
    EXPECT_EQ(r.next48(), 366850414);
}

TEST_F(NodeTest, MissingPictureGivesAnEmptySpriteAndOneWarning) {
    FileUtils::shared().setSearchPaths({testing::TempDir()});
    Sprite* first = Sprite::create("no such picture.png");
    Sprite* second = Sprite::create("no such picture.png");
    EXPECT_EQ(first->getTexture(), nullptr);
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    EXPECT_EQ(second->getFileName(), "");
    // Both sprites ask for the same file and the fixture cleared the log, so a count of one shows
    // that the second miss stays silent.
    size_t warnings = 0;
    for (const LogLine& line : Log::lines())
        if (line.level == LogLevel::Warning &&
            line.text.find("no such picture.png") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(FileUtils::shared().missingFiles(), std::vector<std::string>{"no such picture.png"});
    // The fixture does not reset FileUtils, so without this the search path would carry over into
    // later tests.
    FileUtils::reset();
}

namespace {
// A node whose size takes work to learn: it counts the times it is measured.
class MeasuredNode : public Node {
public:
    static MeasuredNode* create() { return makeAutoreleased<MeasuredNode>(); }
    bool init() override {
        deferContentSize();
        return true;
    }
    // Mutable because the measuring method that counts is const.
    mutable int measured = 0;

protected:
    Size measureContentSize() const override {
        ++measured;
        return {40, 20};
    }
};

// The boxes of the fills drawn.
struct FillRecorder : Renderer {
    std::vector<Rect> filled;
    void drawQuad(const TexturedQuad&) override {}
    void fillRect(const Rect& world, Color4B) override { filled.push_back(world); }
    void pushClip(const Rect&) override {}
    void popClip() override {}
};
// Fills a 10 × 10 square of its own space whatever its content size. The culling test sets the
// content size to match, so the box tested and the box drawn agree.
class FilledNode : public Node {
public:
    static FilledNode* create() { return makeAutoreleased<FilledNode>(); }
    void draw(Renderer& renderer, const AffineTransform& toWorld, float) override {
        renderer.fillRect(toWorld.applyToRect({0, 0, 10, 10}), {});
    }
};
}  // namespace

TEST_F(NodeTest, ADeferredSizeIsMeasuredOnceWhenFirstNeeded) {
    RefPtr<MeasuredNode> node = MeasuredNode::create();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    EXPECT_EQ(node->measured, 0);
    // The transform needs it (the anchor in points).
    expectRect(node->getBoundingBox(), 80, 90, 40, 20);
    EXPECT_EQ(node->getContentSize(), Size(40, 20));
    // The bounding box and the size both needed the measurement, so the first result is kept. Half
    // of 40 × 20 taken from (100, 100) gives the corner (80, 90).
    EXPECT_EQ(node->measured, 1);

    RefPtr<MeasuredNode> set = MeasuredNode::create();
    set->setContentSize({8, 6});  // a size given outright ends the deferral
    EXPECT_EQ(set->getContentSize(), Size(8, 6));
    EXPECT_EQ(set->measured, 0);
}

TEST_F(NodeTest, ChildrenOutsideTheCullingRectAreNotVisited) {
    RefPtr<Node> list = Node::create();
    for (int i = 0; i < 10; ++i) {
        FilledNode* child = FilledNode::create();
        child->setContentSize({10, 10});
        child->setPosition(0, 10.0f * i);  // child i covers y 10 i .. 10 i + 10
        list->addChild(child);
    }
    FillRecorder all;
    list->visit(all, {}, 1);
    EXPECT_EQ(all.filled.size(), 10u);

    // Partial overlap is enough: child 2 covers 20 to 30 and child 4 covers 40 to 50. Child 1 ends
    // at 20 and child 5 starts at 50, both clear of the rect.
    list->setChildCullingRect(Rect(0, 25, 10, 20));  // y 25..45: children 2, 3 and 4
    FillRecorder culled;
    list->visit(culled, {}, 1);
    ASSERT_EQ(culled.filled.size(), 3u);
    EXPECT_EQ(culled.filled[0].origin.y, 20);
    EXPECT_EQ(culled.filled[2].origin.y, 40);

    // An empty optional turns culling off, so all ten children are drawn again.
    list->setChildCullingRect(std::nullopt);
    FillRecorder again;
    list->visit(again, {}, 1);
    EXPECT_EQ(again.filled.size(), 10u);
}
