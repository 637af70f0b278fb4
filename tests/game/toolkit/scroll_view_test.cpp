/*
 * Drives ScrollView with simulated touches and checks its layout, scroll bar, motion, taps,
 * clipping and drawing. makeList builds a list of tagged rows, touches arrive with a frame after
 * them, and the content offset shows the result: a drag moves it, and a release picks a row,
 * starts a glide or lets the list ease back into its range. The offset grows towards the end of a
 * vertical list and is negative beyond its start. ScrollView::barAnchorAtTop is shared by all
 * lists, so the base fixture resets it after each test.
 */
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "tests/game/toolkit/ToolkitTest.h"
#include "toolkit/ScrollView.h"

using namespace engine;
using namespace plumora;

namespace {

// Rows of 600 × 100 ("RoundBox.png") in a 600 × 524 view centred at (384, 512): the view spans
// y 250..774 and row i is centred at y = 724 - 100 i while the list is at its start.
class ScrollViewTest : public ToolkitTest {
protected:
    ScrollView* makeList(int rows, Node* parent = nullptr, int type = ScrollView::kVertical) {
        ScrollView* list = ScrollView::create();
        list->scrollType = type;
        list->setViewSize({600, 524});
        list->setPosition(384, 512);
        for (int i = 0; i < rows; ++i) {
            Sprite* row = Sprite::create("RoundBox.png");
            // Tags run from 10000, so a tapped cell's tag gives its row number: 10002 is row 2.
            row->setTag(10000 + i);
            list->addCell(row);
        }
        (parent ? parent : layer)->addChild(list, 20);
        return list;
    }
    static float offset(const ScrollView* list) { return list->getContentOffset().y; }
    // Down, `steps` moves of `dy` each in a frame of their own, up where the last move ended.
    void dragBy(float x, float y, float dy, int steps) {
        touchDown(x, y);
        frames(1);
        // With `steps` at 0 the loop is skipped and the call becomes a plain tap at (x, y).
        for (int i = 1; i <= steps; ++i) {
            touchMove(x, y + dy * i);
            frames(1);
        }
        touchUp(x, y + dy * steps);
        frames(1);
    }
};

// Receives cell taps through setTapHandler.
struct TapRecorder : Ref {
    std::vector<int> tags;
    void picked(Node* cell) { tags.push_back(cell->getTag()); }
};

// Draws nothing: it counts quads and keeps the clip rectangles, while depth goes up with a push
// and down with a pop, so 0 after a visit means that they were balanced.
struct ClipRecorder : Renderer {
    std::vector<Rect> pushed;
    int depth = 0, quads = 0;
    void drawQuad(const TexturedQuad&) override { ++quads; }
    void fillRect(const Rect&, Color4B) override {}
    void pushClip(const Rect& world) override {
        pushed.push_back(world);
        ++depth;
    }
    void popClip() override { --depth; }
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 0.01f);
    EXPECT_NEAR(r.origin.y, y, 0.01f);
    EXPECT_NEAR(r.size.width, w, 0.01f);
    EXPECT_NEAR(r.size.height, h, 0.01f);
}

}  // namespace

TEST_F(ScrollViewTest, StacksRowsFromTheTopAndSizesTheBar) {
    ScrollView* list = makeList(55);
    EXPECT_EQ(list->contentSize, Size(600, 5500));
    const auto& cells = list->getAllCells();
    ASSERT_EQ(cells.size(), 55u);
    // Positions are relative to the view's centre: its top edge is 524 / 2 = 262, and half a row
    // below that is 212.
    EXPECT_EQ(cells[0]->getPosition(), Vec2(0, 212));
    EXPECT_EQ(cells[54]->getPosition(), Vec2(0, 212 - 5400));

    touchDown(384, 500);
    frames(1);
    ASSERT_NE(list->scrollBar, nullptr);
    EXPECT_EQ(list->scrollBar->getParent(), list);
    EXPECT_EQ(list->scrollBar->getLocalZOrder(), ScrollView::kBarZOrder);
    // The length is the view's share of its own height, 524 × 524 / 5500 = 49.9, cut down to 49.
    EXPECT_EQ(list->scrollBar->getContentSize(), Size(11, 49));
    EXPECT_EQ(list->barSize, Size(11, 49));
    EXPECT_EQ(list->scrollBar->getAnchorPoint(), Vec2(0.5f, 1));
    // The bar sits 6 points inside the right edge (600 / 2 = 300) with its top at the view's top,
    // 262.
    EXPECT_EQ(list->scrollBar->getPosition(), Vec2(300 - 6, 262));
    EXPECT_EQ(list->scrollBar->getOpacity(), 255);
    touchUp(384, 500);
    frames(61);
    EXPECT_EQ(list->scrollBar->getOpacity(), 0) << "faded out 1 s after the drag";
}

// Lengths are whole points: 524 × 524 / 600 = 457.6 gives 457. For 100 rows the result of 27 is
// raised to 30, and the ratio gives up those 3 points, (524 - 3) / 10000, so that the longer bar
// still stays within the view. Five rows take 500 points, fit in the view and need no bar.
TEST_F(ScrollViewTest, BarLengthFollowsTheShareOfTheListInView) {
    struct Case {
        int rows;
        float length;  // 0: no bar
        float ratio;
    };
    const Case cases[] = {
        {55, 49, 524.0f / 5500},
        {6, 457, 524.0f / 600},
        {100, 30, 524.0f / 10000 - 3.0f / 10000},  // 27.4 points would be too short
        {5, 0, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows");
        ScrollView* list = makeList(c.rows);
        list->makeScrollBar();
        if (c.length == 0) {
            EXPECT_EQ(list->scrollBar, nullptr);
        } else {
            ASSERT_NE(list->scrollBar, nullptr);
            EXPECT_EQ(list->scrollBar->getContentSize().height, c.length);
            EXPECT_NEAR(list->barRatio, c.ratio, 1e-6);
        }
        list->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AShortListShowsNoBarAndEasesBackFromEitherEnd) {
    ScrollView* list = makeList(3);
    // Both directions matter: a list shorter than its view has a single resting offset, 0, and
    // must return to it from either side.
    for (float dy : {-20.0f, 20.0f}) {
        dragBy(384, 500, dy, 5);
        EXPECT_EQ(list->scrollBar, nullptr);
        EXPECT_NE(offset(list), 0);
        float before = offset(list);
        frames(1);
        EXPECT_NEAR(offset(list), before * 0.8f, 1e-3) << "a fifth of the gap per frame";
        frames(60);
        // Taking off a fifth per frame would never reach 0 by itself, so the exact value shows
        // that the last small gap is closed outright.
        EXPECT_EQ(offset(list), 0);
    }
}

// The last drag step was 20 points, so the glide goes on with 19, 18 and so on down to 1, and then
// rests: 19 × 20 / 2 = 190 points in all.
TEST_F(ScrollViewTest, AFlickGlidesOnePointSlowerEachFrame) {
    ScrollView* list = makeList(55);
    touchDown(384, 400);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        touchMove(384, 400 + 20 * i);
        frames(1);
    }
    EXPECT_EQ(offset(list), 200) << "the content follows the finger inside the list";
    // Lifts without stepping a frame, unlike dragBy, so that the loop below sees the glide's very
    // first step.
    touchUp(384, 600);
    std::vector<float> steps;
    float last = offset(list);
    for (int i = 0; i < 25; ++i) {
        frames(1);
        steps.push_back(offset(list) - last);
        last = offset(list);
    }
    for (int i = 0; i < 25; ++i) EXPECT_EQ(steps[i], i < 19 ? 19 - i : 0) << "frame " << i;
    EXPECT_EQ(offset(list), 200 + 190);
}

TEST_F(ScrollViewTest, AReleaseNearItsStartPicksTheRowUnderTheFinger) {
    struct Case {
        const char* name;
        float move;  // how far the finger travels before it lifts
        int tag;     // -1: nothing picked
    };
    // y = 524 is the centre of row 2 (724 - 200). A finger that slips 6 points still counts as a
    // tap, one that travels 40 does not.
    const Case cases[] = {{"tap", 0, 10002}, {"small slip", 6, 10002}, {"drag", 40, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* list = makeList(55);
        TapRecorder recorder;
        list->setTapHandler(&recorder, &TapRecorder::picked);
        dragBy(384, 524, c.move / 2, c.move == 0 ? 0 : 2);
        if (c.tag < 0)
            EXPECT_TRUE(recorder.tags.empty());
        else
            EXPECT_EQ(recorder.tags, std::vector<int>{c.tag});
        // The recorder lives on the stack of this loop pass, so the list that holds a pointer to
        // it has to leave first.
        list->removeFromParent();
    }
    // One log line for the tap and one for the small slip; the drag adds none.
    EXPECT_EQ(logCount("click node 2 "), 2u);
}

// Beyond the start the list follows the finger less and less, down to nothing at half a view, 524
// / 2 = 262. The finger travels 2000 points here, yet the offset stops between -261 and -262.
TEST_F(ScrollViewTest, DraggingHalfAViewBeyondTheStartStopsThereWithTheBarSquashed) {
    ScrollView* list = makeList(55);
    touchDown(384, 700);
    frames(1);
    for (int i = 1; i <= 100; ++i) {
        touchMove(384, 700 - 20 * i);
        frames(1);
    }
    EXPECT_LE(offset(list), -261);
    EXPECT_GE(offset(list), -262);
    float stopped = offset(list);
    // The finger was last at 700 - 2000 = -1300, so this is a move of 1300 points back up; at
    // factor 0 the list ignores that direction as well.
    touchMove(384, 0);
    frames(1);
    EXPECT_EQ(offset(list), stopped) << "the drag factor has reached 0";
    ASSERT_NE(list->scrollBar, nullptr);
    EXPECT_NEAR(list->scrollBar->getScaleY(), 0.5f, 0.01f);

    touchUp(384, 0);
    frames(60);
    EXPECT_EQ(offset(list), 0);
}

// A single huge step gets no chance to be slowed gradually, so the offset itself has to be
// limited: half a view before the start, or half a view past the last offset, 4976 + 262 = 5238.
TEST_F(ScrollViewTest, OneLongStepGoesNoFurtherThanHalfAView) {
    ScrollView* list = makeList(55);
    struct Case {
        float from, to, offset;
    };
    const Case cases[] = {{700, -4000, -262}, {300, 6300, 5500 - 524 + 262}};
    for (const Case& c : cases) {
        touchDown(384, c.from);
        frames(1);
        touchMove(384, c.to);
        frames(1);
        EXPECT_EQ(offset(list), c.offset);
        touchUp(384, c.to);
        // Gives the list time to ease back into its range, so the next case does not begin from an
        // overscrolled offset.
        frames(90);
    }
}

TEST_F(ScrollViewTest, TheBarPivotsAtItsFarEndPastHalfway) {
    ScrollView* first = makeList(55);
    first->setContentOffset({0, 3000});
    touchDown(384, 500);
    frames(1);
    // The bar moves down by the offset times its ratio: 262 - 3000 × 524 / 5500 is about -23.8.
    // Offsets run to 4976, so 3000 is past the middle and the bar is anchored at its bottom; its
    // top is then its position plus the length of 49.
    const float top = 262 - 3000 * (524.0f / 5500);
    EXPECT_FALSE(ScrollView::barAnchorAtTop);
    EXPECT_EQ(first->scrollBar->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_NEAR(first->scrollBar->getPositionY() + 49, top, 1e-3);
    touchUp(384, 500);
    frames(2);
    first->removeFromParent();

    // The flag is shared: a new list opened past halfway finds it cleared and its bar agrees.
    ScrollView* second = makeList(55);
    second->setContentOffset({0, 3000});
    touchDown(384, 500);
    frames(1);
    EXPECT_NEAR(second->scrollBar->getPositionY() + 49, top, 1e-3);
    // Dragging down 2000 points brings the offset to 1000, back in the first half, so the pivot
    // has to return to the top.
    touchMove(384, 500 - 2000);
    frames(1);
    EXPECT_TRUE(ScrollView::barAnchorAtTop);
    EXPECT_EQ(second->scrollBar->getAnchorPoint(), Vec2(0.5f, 1));
}

TEST_F(ScrollViewTest, TouchesCountInsideTheViewAsThePopupShowsIt) {
    struct Case {
        const char* name;
        float shiftY, scaleY;  // of the screen layer that holds the list
        float y;               // where the finger lands
        bool inside;
    };
    const Case cases[] = {
        {"plain, inside", 0, 1, 770, true},
        {"plain, below", 0, 1, 245, false},
        {"inset 44, above the plain view", 44, 1, 800, true},
        {"inset 44, bottom of the plain view", 44, 1, 260, false},
        {"scaled 0.9 from the top, inside", 0, 0.9f, 790, true},
        {"scaled 0.9 from the top, below", 0, 0.9f, 320, false},
        {"scaled 0.9 from the top, above", 0, 0.9f, 810, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* screen = Layer::create();
        screen->setAnchorPoint({0.5f, 1});
        screen->setPositionY(c.shiftY);
        screen->setScaleY(c.scaleY);
        layer->addChild(screen);
        ScrollView* list = makeList(55, screen);
        touchDown(384, c.y);
        frames(1);
        // Read while the finger is still down, since lifting it ends the touch in any case.
        EXPECT_EQ(list->isTouching, c.inside);
        touchUp(384, c.y);
        frames(1);
        screen->removeFromParent();
    }
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewAsItLandsInTheWindow) {
    struct Case {
        float scaleY;
        Rect clip;
    };
    // The left edge is 384 - 300 = 84. Scaling in y alone leaves the width at 600 and shrinks the
    // height to 524 × 0.9 = 471.6.
    const Case cases[] = {{1, {84, 250, 600, 524}}, {0.9f, {84, 327.4f, 600, 471.6f}}};
    for (const Case& c : cases) {
        Layer* screen = Layer::create();
        screen->setAnchorPoint({0.5f, 1});
        screen->setScaleY(c.scaleY);
        layer->addChild(screen);
        ScrollView* list = makeList(55, screen);
        ClipRecorder renderer;
        // Visits the list directly with its parent's world transform, so the first clip pushed is
        // the list's own.
        list->visit(renderer, screen->nodeToWorldTransform(), 1);
        ASSERT_FALSE(renderer.pushed.empty());
        expectRect(renderer.pushed[0], c.clip.origin.x, c.clip.origin.y, c.clip.size.width,
                   c.clip.size.height);
        EXPECT_EQ(renderer.depth, 0);
        EXPECT_GT(renderer.quads, 0);
        screen->removeFromParent();
    }
}

TEST_F(ScrollViewTest, HorizontalListsLayOutAcrossAndKeepTheirRange) {
    ScrollView* list = ScrollView::create();
    list->scrollType = ScrollView::kHorizontal;
    list->setViewSize({300, 100});
    list->setPosition(384, 150);
    for (int i = 0; i < 10; ++i) list->addCell(Sprite::create("FlagNo_1.png"));
    layer->addChild(list);
    EXPECT_EQ(list->contentSize, Size(1000, 100));
    // From the left edge at -150, half a cell of 50 and three cells of 100 put the centre of cell
    // 3 at 200.
    EXPECT_EQ(list->getAllCells()[3]->getPosition(), Vec2(-150 + 50 + 300, 0));

    touchDown(384, 150);
    frames(1);
    ASSERT_NE(list->scrollBar, nullptr);
    EXPECT_EQ(list->scrollBar->getAnchorPoint(), Vec2(0, 0.5f));
    // Along the bottom edge, 6 points inside it (-50 + 6 = -44), with a length of 300 × 300 / 1000
    // = 90.
    EXPECT_EQ(list->scrollBar->getPosition(), Vec2(-150, -44));
    EXPECT_EQ(list->scrollBar->getContentSize().width, 90);
    // Horizontal offsets have the opposite sign from vertical ones: moving on through the list
    // makes x negative, down to 300 - 1000 = -700, so the glide to -585 ends inside the range.
    for (int i = 1; i <= 5; ++i) {
        touchMove(384 - 30 * i, 150);
        frames(1);
    }
    EXPECT_EQ(list->getContentOffset().x, -150);
    touchUp(384 - 150, 150);
    frames(120);
    EXPECT_EQ(list->getContentOffset().x, -150 - 435) << "a glide of 29 + 28 + ... + 1";

    dragBy(384, 150, 0, 0);
    touchDown(300, 150);
    frames(1);
    // The finger goes 800 points to the right from an offset of -585, enough to carry the list
    // past its start.
    for (int i = 1; i <= 20; ++i) {
        touchMove(300 + 40 * i, 150);
        frames(1);
    }
    touchUp(1100, 150);
    frames(120);
    EXPECT_EQ(list->getContentOffset().x, 0) << "eased back after passing the start";
}

TEST_F(ScrollViewTest, ACancelledDragEndsWithoutATapAndEasesBack) {
    ScrollView* list = makeList(55);
    TapRecorder recorder;
    list->setTapHandler(&recorder, &TapRecorder::picked);
    touchDown(384, 524);
    frames(1);
    touchMove(384, 520);
    frames(1);
    // The finger moved 4 points, which a normal release would have counted as a tap on row 2; a
    // cancelled touch must pick nothing and still let the list return to 0.
    session().touch(TouchPhase::Cancelled, 0, {384, 520});
    frames(1);
    EXPECT_FALSE(list->isTouching);
    frames(60);
    EXPECT_EQ(offset(list), 0);
    EXPECT_TRUE(recorder.tags.empty());
}

// Turning touches off drops the drag in progress and also freezes the motion: the list stays where
// it hangs beyond its start, and eases back after touches are turned on again.
TEST_F(ScrollViewTest, SwitchingTouchesOffEndsTheDragAndHoldsTheList) {
    ScrollView* list = makeList(55);
    touchDown(384, 500);
    frames(1);
    touchMove(384, 450);
    frames(1);
    ASSERT_LT(offset(list), 0);
    list->setTouchEnabled(false);
    EXPECT_FALSE(list->isTouching);
    EXPECT_FALSE(list->isScrollEnabled);
    float held = offset(list);
    touchUp(384, 450);
    frames(30);
    EXPECT_EQ(offset(list), held);
    list->setTouchEnabled(true);
    frames(60);
    EXPECT_EQ(offset(list), 0);
}

// The update is what glides and eases the list. It logs the bad type and unschedules itself, while
// dragging still works, so three moves of 10 leave the offset at 30 with no glide after the
// release.
TEST_F(ScrollViewTest, AnUnknownScrollTypeScrollsVerticallyButStopsItsUpdate) {
    ScrollView* list = makeList(55, nullptr, 0);
    frames(1);
    EXPECT_TRUE(logContains("wrong scroll type"));
    EXPECT_FALSE(list->isScheduled("VEScrollView.update"));
    dragBy(384, 400, 10, 3);
    EXPECT_EQ(offset(list), 30);
}

// The handler removes the list while the list is still in the middle of handling that touch, so
// the list must not rely on being in the scene once the handler returns.
TEST_F(ScrollViewTest, ATapHandlerMayRemoveTheList) {
    ScrollView* list = makeList(55);
    int picked = -1;
    list->tapTarget = layer;
    list->tapHandler = [&](Ref*, Node* cell) {
        picked = cell->getTag();
        list->removeFromParent();
    };
    dragBy(384, 724, 0, 0);
    EXPECT_EQ(picked, 10000);
    // Steps on after the removal, so that anything still scheduled for the list would get the
    // chance to run.
    frames(5);
    EXPECT_TRUE(layer->getChildren().empty());
}

TEST_F(ScrollViewTest, OnlyTheRowsInViewAreDrawn) {
    // The view shows 5.24 rows: rows 0..5 at the start, 0..6 when 88 points down (both ends
    // showing a part of a row), 49..54 at the end.
    ScrollView* list = makeList(55);
    struct Case {
        float offset;
        int rows;
    };
    // Each row is one quad, and the list is never touched here, so no bar adds to the count. At
    // offset 88 the view covers 88 to 612 of the list, which shows 12 points of row 0 and 12 of
    // row 6; at the end it starts at 4976, within row 49.
    for (const Case& c : {Case{0, 6}, Case{88, 7}, Case{5500 - 524, 6}}) {
        list->setContentOffset({0, c.offset});
        ClipRecorder renderer;
        list->visit(renderer, layer->nodeToWorldTransform(), 1);
        EXPECT_EQ(renderer.quads, c.rows) << c.offset;
    }
}
