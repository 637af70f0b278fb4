/*
 * Opens the language popup by touch, from the title screen or the activity selection, and checks
 * its rows, its scrolling, picking a language and closing. The fixture's helpers open the popup
 * and bring a given row into view; the tests then tap or drag at window positions and read the
 * result from the scene, the globals LanguageID and isMultiLanguagePopupOpen, the settings and the
 * logs. A row's tag is 10000 plus its language id, which links the list to LanguageID. Tests that
 * count calls clear the logs just before the touch they are about, since launching and opening the
 * popup leave entries of their own.
 */
#include <functional>
#include <set>

#include "engine/media/Texture.h"
#include "engine/platform/Plist.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "tests/game/screens/ScreensTest.h"

using namespace engine;
using namespace plumora;

namespace {

// Both ways of opening end in a lookup by class name, so a popup that did not open comes back as
// null. Tests assert on that pointer before they use it.
class LanguagePopupTest : public ScreensTest {
protected:
    // The title screen (device language French) with the popup open.
    LanguagePopup* popupOverTitle() {
        TitleScreen* title = titleReady({.language = "fr"});
        if (!title) return nullptr;
        tapAt(title, title->languageButton);
        return dynamic_cast<LanguagePopup*>(findByClass("LanguageSelection"));
    }
    // The view rectangle of the list in the window.
    static Rect viewInWindow(const ScrollView* view) {
        // The view's own origin is its centre, so the corners lie half a size to each side. Both
        // are converted, rather than one corner plus viewSize, so that a scaled screen gives the
        // size really seen in the window.
        Vec2 low =
            view->convertToWorldSpace({-view->viewSize.width / 2, -view->viewSize.height / 2});
        Vec2 high =
            view->convertToWorldSpace({view->viewSize.width / 2, view->viewSize.height / 2});
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // Drags the list slowly, a view's third at a time, until the row with `tag` lies wholly in
    // view; its centre then.
    Vec2 scrollToRow(LanguagePopup* popup, int tag) {
        Rect view = viewInWindow(popup->scrollView);
        // A step of a third keeps each drag inside the view. With a view 524 high and a list of
        // 5500, thirty steps of about 175 make some 5240 points, more than the 4976 between the
        // two ends.
        const float x = view.midX(), step = view.size.height / 3;
        for (int i = 0; i < 30; ++i) {
            // Measured afresh on each pass, because the drag before has moved the container.
            Rect row = popup->scrollView->container->getChildByTag(tag)->getWorldBoundingBox();
            // The margin of 5 keeps a row that only touches the edge from counting as in view, so
            // a tap on its centre lands inside the list.
            if (row.minY() > view.minY() + 5 && row.maxY() < view.maxY() - 5)
                return {row.midX(), row.midY()};
            if (row.maxY() >= view.maxY() - 5)  // above the view: pull the list down
                drag(x, view.maxY() - 20, x, view.maxY() - 20 - step, 40);
            else
                drag(x, view.minY() + 20, x, view.minY() + 20 + step, 40);
            // Lets the list come to rest, so that the row's position is still true when the caller
            // taps it.
            seconds(1);
        }
        // The failure does not stop the test: the caller goes on with the point (0, 0), and its
        // later checks may fail as well.
        ADD_FAILURE() << "row " << tag << " never came into view";
        return {};
    }
};

}  // namespace

TEST_F(LanguagePopupTest, FiftyFiveRowsFromTheNameTable) {
    LanguagePopup* popup = popupOverTitle();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    for (const char* line : {"lang_1", "lang_2", "lang_3", "lang_4", "lang_5"})
        EXPECT_TRUE(logContains(line)) << line;
    auto calls = hostLog();
    // Guards the index size() - 2 below, which would wrap around on a shorter log.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].method, "hideMore");
    EXPECT_EQ(calls.back().method, "mainScreenFalse");

    EXPECT_EQ(popup->popupBackground->getFileName(), "Complete_PopupBg.png");
    EXPECT_EQ(popup->popupBackground->getTag(), 1000);
    EXPECT_EQ(popup->popupBackground->getPosition(), Vec2(384, 512));
    ASSERT_EQ(popup->popupBackground->getChildrenCount(), 1u);
    EXPECT_EQ(popup->popupBackground->getChildren()[0]->getRotation(), 90) << "the box";
    EXPECT_EQ(popup->closeButton->getFileName(), "PopUp_Close.png");
    EXPECT_EQ(popup->closeButton->getTag(), 1001);
    EXPECT_EQ(popup->closeButton->getLocalZOrder(), 25);
    EXPECT_EQ(popup->closeButton->getPosition(), Vec2(700, 800));

    ScrollView* view = popup->scrollView;
    EXPECT_EQ(view->getLocalZOrder(), 20);
    EXPECT_EQ(view->scrollType, ScrollView::kVertical);
    EXPECT_EQ(view->viewSize, Size(600, 524));
    EXPECT_EQ(view->getPosition(), Vec2(384, 512));
    EXPECT_EQ(view->contentSize.height, 5500);

    // The expected codes and names are read from the same table the game ships, so a changed
    // translation needs no change here; only the number of rows is fixed.
    std::optional<PlistValue> table = loadPlist("LanguageName.plist");
    ASSERT_TRUE(table.has_value());
    const auto& rows = view->getAllCells();
    ASSERT_EQ(rows.size(), 55u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto* row = dynamic_cast<Sprite*>(rows[i]);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getTag(), 10000 + static_cast<int>(i));
        EXPECT_EQ(row->getFileName(), "RoundBox.png");
        EXPECT_EQ(row->getColor(), (Color3B{27, 181, 247}));
        // 262 is half the view's height of 524 and 50 half a row of 100. Row 0 is centred at 212,
        // row 1 at 112 and row 54 at -5188, whose lower edge at -5238 is exactly 5500 below the
        // top.
        EXPECT_EQ(row->getPositionY(), 262 - 50 - 100 * static_cast<float>(i)) << "top first";
        ASSERT_EQ(row->getChildrenCount(), 3u);
        auto* flag = dynamic_cast<Sprite*>(row->getChildren()[0]);
        auto* code = dynamic_cast<Label*>(row->getChildren()[1]);
        auto* name = dynamic_cast<Label*>(row->getChildren()[2]);
        ASSERT_TRUE(flag && code && name);
        // Flag files count from 1 while rows and tags count from 0: row 13 has tag 10013 and shows
        // FlagNo_14.png.
        EXPECT_EQ(flag->getFileName(), "FlagNo_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(flag->getScale(), 0.7f);
        EXPECT_EQ(code->getString(), (*table)["LanguageCode"].at(i).asString());
        EXPECT_EQ(code->getFontName(), "Arial Bold");
        EXPECT_EQ(name->getString(), (*table)["Name"].at(i).asString());
        EXPECT_EQ(name->getFontName(), "Arial");
        EXPECT_EQ(name->getColor(), Color3B::black());
    }
}

TEST_F(LanguagePopupTest, PickingTheFourteenthRowStoresEnglishAndRebuildsTheTitleAtOnce) {
    LanguagePopup* popup = popupOverTitle();
    ASSERT_NE(popup, nullptr);
    auto* oldTitle = screenAs<TitleScreen>();
    ASSERT_EQ(oldTitle->title->getFileName(), "French.png");
    Vec2 row = scrollToRow(popup, 10013);
    // After the scrolling and before the tap, so that the counts below hold only what the pick
    // itself caused; the launch has already sent one call_multilang.
    forgetCalls();
    tap(row.x, row.y);
    auto* title = screenAs<TitleScreen>();
    ASSERT_NE(title, nullptr);
    // The old screen may be gone by now, so its pointer is only compared, not followed.
    EXPECT_NE(title, oldTitle) << "a new title screen";
    EXPECT_FALSE(Director::shared().isInTransition()) << "without a fade";
    EXPECT_EQ(LanguageID, 13);
    EXPECT_TRUE(isLanguageByDevice);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(title->title->getFileName(), "title.png");
    EXPECT_FALSE(title->textTitle);
    EXPECT_TRUE(logContains("scrollTouchHandler 10013"));
    ASSERT_EQ(hostCalls("call_multilang").size(), 1u);
    EXPECT_EQ(hostCalls("call_multilang")[0].args, std::vector<std::string>{"13"});
    EXPECT_EQ(audioCalls("playEffect", kOtherButtonSound).size(), 1u);
    // Stored and flushed: the file itself holds the choice.
    UserDefault::reset();
    EXPECT_TRUE(UserDefault::shared().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(UserDefault::shared().getInt("MyMultiLanguageID"), 13);
    // The title from the splash path: the voice, no change of music.
    seconds(1.1);
    EXPECT_EQ(audioCalls("playEffect", "PLUMORA.mp3").size(), 1u);
    EXPECT_TRUE(audioCalls("playMusic").empty());
}

TEST_F(LanguagePopupTest, APickIsSavedInOneWrite) {
    // Every state of the file that a save leaves is one a kill can leave.
    LanguagePopup* popup = popupOverTitle();
    ASSERT_NE(popup, nullptr);
    std::vector<PlistValue> written;
    // The listener reads the file back at each write. A file that does not parse is recorded as
    // null, so it still counts as a write and then fails the checks on its keys.
    UserDefault::shared().setWriteListener([&written] {
        written.push_back(
            parsePlistFile(UserDefault::shared().filePath()).value_or(PlistValue::null()));
    });
    Vec2 row = scrollToRow(popup, 10007);
    tap(row.x, row.y);
    ASSERT_EQ(LanguageID, 7);
    // Two writes would leave a moment when the file holds one key without the other, such as the
    // flag set with no language id to go with it.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["IsLocalAppLanguage"], PlistValue(true));
    EXPECT_EQ(written[0]["MyMultiLanguageID"], PlistValue(7));
}

TEST_F(LanguagePopupTest, ADragScrollsWithoutPicking) {
    LanguagePopup* popup = popupOverTitle();
    ASSERT_NE(popup, nullptr);
    Rect first = popup->scrollView->container->getChildByTag(10000)->getWorldBoundingBox();
    // Thirty points are well past the distance that still counts as a tap. Row 0 is already at the
    // top end, so the second that follows lets the list ease back and the position in `first` is
    // good again for the next touch.
    drag(first.midX(), first.midY(), first.midX(), first.midY() - 30, 6);
    seconds(1);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    // 19 is French, the device language this fixture starts with.
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(hostCalls("call_multilang").size(), 1u) << "only the launch's";
    // A finger that moves less than 10 points picks the row under it.
    drag(first.midX(), first.midY(), first.midX() + 6, first.midY(), 3);
    EXPECT_EQ(LanguageID, 0);
    EXPECT_NE(screenAs<TitleScreen>(), nullptr);
}

TEST_F(LanguagePopupTest, AListPulledPastItsEndInTheBackgroundEasesBack) {
    LanguagePopup* popup = popupOverTitle();
    ASSERT_NE(popup, nullptr);
    Rect view = viewInWindow(popup->scrollView);
    // Pull the first row down, past the top end of the list.
    touchDown(view.midX(), view.midY());
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        touchMove(view.midX(), view.midY() - 15.0f * float(i));
        frames(1);
    }
    // Shows that the list really was beyond its end, where the offset is 0; without this the final
    // check would pass even if the pull had done nothing.
    ASSERT_LT(popup->scrollView->getContentOffset().y, 0);
    background();
    // The finger lifts where the last move left it, 10 times 15 points below the start, while the
    // game is in the background. The release must still end the drag, or the list would stay
    // pulled down.
    touchUp(view.midX(), view.midY() - 150);
    frames(1);
    foreground();
    seconds(1);
    EXPECT_FLOAT_EQ(popup->scrollView->getContentOffset().y, 0);
    EXPECT_TRUE(isMultiLanguagePopupOpen) << "nothing was picked";
}

TEST_F(LanguagePopupTest, TheScreensWithItsButtonReadItsPicturesAheadSoItOpensReadingNone) {
    const std::vector<std::string> pictures = LanguagePopup::openingPictures();
    for (bool overTitle : {true, false}) {
        SCOPED_TRACE(overTitle ? "over the title" : "over the activity selection");
        Screen* under = nullptr;
        Sprite* button = nullptr;
        if (overTitle) {
            TitleScreen* title = titleReady({.render = true});
            ASSERT_NE(title, nullptr);
            under = title, button = title->languageButton;
        } else {
            ActivitySelection* level = levelScreen({.render = true});
            ASSERT_NE(level, nullptr);
            under = level, button = level->languageButton;
        }
        // Nothing may still be waiting to be read before the tap, or the popup could open ahead of
        // its pictures.
        EXPECT_EQ(TextureCache::shared().prefetchQueued(), 0u);
        for (const std::string& name : pictures) {
            Texture* texture = TextureCache::shared().getTextureForKey(name);
            ASSERT_NE(texture, nullptr) << name;
            // An entry in the cache is not enough: its pixels must be there too.
            EXPECT_GT(texture->pixelBytes(), 0u) << name;
        }
        tapAt(under, button);
        auto* popup = dynamic_cast<LanguagePopup*>(findByClass("LanguageSelection"));
        ASSERT_NE(popup, nullptr);
        // What it shows is what was read ahead, no more and no less.
        std::set<std::string> shown;
        std::function<void(const Node*)> walk = [&](const Node* node) {
            if (auto* sprite = dynamic_cast<const Sprite*>(node); sprite && sprite->getTexture())
                shown.insert(sprite->getFileName());
            for (const Node* child : node->getChildren()) walk(child);
        };
        walk(popup);
        EXPECT_EQ(shown, std::set<std::string>(pictures.begin(), pictures.end()));
    }
}

TEST_F(LanguagePopupTest, CloseLeavesEverythingAndOnlyTheTitleBringsBackItsPopup) {
    for (bool overTitle : {true, false}) {
        SCOPED_TRACE(overTitle ? "over the title" : "over the activity selection");
        Screen* under = nullptr;
        if (overTitle) {
            TitleScreen* title = titleReady();
            ASSERT_NE(title, nullptr);
            tapAt(title, title->languageButton);
            under = title;
        } else {
            ActivitySelection* level = levelScreen();
            ASSERT_NE(level, nullptr);
            tapAt(level, level->languageButton);
            under = level;
        }
        auto* popup = dynamic_cast<LanguagePopup*>(findByClass("LanguageSelection"));
        ASSERT_NE(popup, nullptr);
        int language = LanguageID;
        // The popup's opening has already made calls to the host, so the counts below start from
        // here and belong to the close button alone.
        forgetCalls();
        tapAt(popup, popup->closeButton);
        EXPECT_FALSE(isMultiLanguagePopupOpen);
        EXPECT_EQ(findByClass("LanguageSelection"), nullptr);
        EXPECT_EQ(hostCalls("showMore").size(), 1u);
        EXPECT_EQ(hostCalls("mainScreenTrue").size(), overTitle ? 1u : 0u);
        EXPECT_EQ(audioCalls("playEffect", kOtherButtonSound).size(), 1u);
        EXPECT_EQ(LanguageID, language);
        // The very same screen object, not one built again as after a pick.
        EXPECT_EQ(screen(), under);
        // The back key is the screen's own again.
        back();
        if (overTitle) {
            EXPECT_EQ(hostCalls("getInstance").size(), 1u);
        } else {
            // Leaving the activity selection takes a fade, so the title is looked for only once
            // that is over.
            seconds(1.6);
            EXPECT_NE(screenAs<TitleScreen>(), nullptr);
        }
    }
}

TEST_F(LanguagePopupTest, APickOverTheActivitySelectionLandsOnTheTitleWithItsMusic) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    tapAt(level, level->languageButton);
    auto* popup = dynamic_cast<LanguagePopup*>(findByClass("LanguageSelection"));
    ASSERT_NE(popup, nullptr);
    // The list is squashed too, which is why the helpers work with converted window positions
    // instead of design sizes.
    EXPECT_FLOAT_EQ(popup->getParent()->getScaleY(), 0.85f) << "the popup is squashed with it";
    Vec2 row = scrollToRow(popup, 10019);
    forgetCalls();
    tap(row.x, row.y);
    auto* title = screenAs<TitleScreen>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->title->getFileName(), "French.png");
    seconds(1.1);
    auto starts = audioCalls("playMusic");
    // Unlike a pick made over the title, where no music call follows, this one starts the title's
    // music, and just once.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].file, "MAIN  SCREEN.mp3");
}
