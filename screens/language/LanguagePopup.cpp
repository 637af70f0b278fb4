/*
 * Builds the language popup and handles the ways it closes. openOver() creates it, init() lays out
 * the frame and the close button, and addRows() fills the list with cells whose tags carry the
 * language ids. Input then takes two paths: the close button is tested in onTouchesBegan(), while
 * a tapped row comes through the scroll view's handler to pickLanguage(). Both clear the global
 * isMultiLanguagePopupOpen and finish in closeItself(), which also empties the opener's slot.
 * closeOver() is the way out for the screen underneath, which finds the popup among its children.
 */
#include "screens/language/LanguagePopup.h"

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Layout.h"
#include "app/Localisation.h"
#include "app/Navigation.h"
#include "app/PlatformBridge.h"
#include "engine/core/Log.h"
#include "engine/platform/Plist.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "toolkit/EntryActions.h"

namespace plumora {

using namespace engine;

namespace {
const Color3B kRowColour{27, 181, 247};
constexpr float kRowFontSize = 30;
}  // namespace

bool LanguagePopup::init() {
    if (!Layer::init()) return false;
    PlatformBridge::hideMoreButton();
    PlatformBridge::showHomeScreenPopup(false);
    enableTouches();
    // openOver() sets this as well; here it also covers a popup made through create() alone.
    isMultiLanguagePopupOpen = true;
    Log::debug("lang_1");

    const float W = My_ScreenSize.width, H = My_ScreenSize.height;
    const float m = MeanScale();
    popupBackground = Sprite::create(kBackgroundPicture);
    popupBackground->setPosition(W / 2, H / 2);
    popupBackground->setScale(POSX(), POSY());
    popupBackground->setTag(kBackgroundTag);
    addChild(popupBackground);

    Sprite* box = Sprite::create(kBoxPicture);
    Size backgroundSize = popupBackground->getContentSize();
    // The box is a child of the background, so its centre is taken from the picture's own size,
    // not the window's, and it follows the background's stretch.
    box->setPosition(backgroundSize.width / 2, backgroundSize.height / 2);
    box->setRotation(90);
    popupBackground->addChild(box);
    Log::debug("lang_2");

    closeButton = Sprite::create(kClosePicture);
    closeButton->setScale(m);
    closeButton->setTag(kCloseTag);
    scrollView = ScrollView::create();
    scrollView->setPosition(W / 2, H / 2);
    // Portrait and square windows leave 500 design units free above and below the list together,
    // landscape ones 200. With POSY() at 1, a window 1024 high gives a list 524 high.
    if (W <= H) {
        closeButton->setPosition(DesignPoint(700, 800));
        scrollView->setViewSize({600 * POSX(), H - 500 * POSY()});
    } else {
        closeButton->setPosition(DesignPoint(850, 680));
        scrollView->setViewSize({600 * POSX(), H - 200 * POSY()});
    }
    // Its z-order of 25 puts the close button over the list, which is added at 20.
    addChild(closeButton, kCloseZOrder);
    scrollView->scrollType = ScrollView::kVertical;
    scrollView->setTapHandler(this, &LanguagePopup::pickLanguage);
    Log::debug("lang_3");

    addRows();
    addChild(scrollView, kScrollViewZOrder);
    Log::debug("lang_5");
    return true;
}

void LanguagePopup::addRows() {
    // A missing or short table leaves rows without text; every row can still be picked.
    std::optional<PlistValue> table = loadPlist(kLanguageNames, PlistRoot::Dictionary);
    const PlistValue& names = table ? (*table)["Name"] : PlistValue::null();
    const PlistValue& codes = table ? (*table)["LanguageCode"] : PlistValue::null();
    Log::debug("lang_4");
    for (int i = 0; i < kLanguageCount; ++i) {
        const size_t index = static_cast<size_t>(i);
        Sprite* cell = Sprite::create(kRowPicture);
        cell->setScale(POSX(), POSY());
        // The tag is the only link from a cell back to its language: id 7 gets tag 10007 and shows
        // FlagNo_8.png, as the flag files count from 1.
        cell->setTag(kRowTagBase + i);
        cell->setColor(kRowColour);
        Size size = cell->getContentSize();

        Sprite* flag = Sprite::create(flagPicture(i));
        // Flag, code and name stand at fractions of the row's width: in a row 600 wide, at about
        // 80, 158 and 333.
        flag->setPosition(size.width / 7.5f, size.height / 2);
        flag->setScale(0.7f);
        cell->addChild(flag);

        Label* code = Label::create(codes.at(index).asString(), "Arial Bold", kRowFontSize);
        code->setPosition(size.width / 3.8f, size.height / 2);
        code->setColor(Color3B::black());
        cell->addChild(code);

        Label* name = Label::create(names.at(index).asString(), "Arial", kRowFontSize);
        name->setPosition(size.width / 1.8f, size.height / 2);
        name->setColor(Color3B::black());
        cell->addChild(name);

        scrollView->addCell(cell);
    }
}

std::vector<std::string> LanguagePopup::openingPictures() {
    // The big ones first: a popup opened before all are read ahead finds those ready.
    std::vector<std::string> pictures = {kBackgroundPicture, kBoxPicture, kRowPicture,
                                         kClosePicture};
    // A picture added to init() or addRows() has to be listed here too, or it is not read ahead.
    for (int i = 0; i < kLanguageCount; ++i) pictures.push_back(flagPicture(i));
    return pictures;
}

void LanguagePopup::onTouchesBegan(const std::vector<Touch*>& touches) {
    Vec2 point = readTouch(touches);
    if (touches.empty() || !closeButton->boundingBoxContains(point)) return;
    PlatformBridge::showMoreButton();
    isMultiLanguagePopupOpen = false;
    PlayEffect(kOtherButtonSound);
    closeItself();
    // init() switched this off. It comes back only over the title screen; over the activity
    // selection it stays off.
    if (isMainScreen) PlatformBridge::showHomeScreenPopup(true);
}

void LanguagePopup::pickLanguage(Node* cell) {
    if (!cell) return;
    int id = cell->getTag() - kRowTagBase;
    // Turns away a cell whose tag is no language: with 55 languages, tag 10054 gives id 54 and
    // passes, 10055 does not.
    if (id < 0 || id >= kLanguageCount) return;
    isMultiLanguagePopupOpen = false;
    Log::debug("scrollTouchHandler %d\n", cell->getTag());
    PlayEffect(kOtherButtonSound);
    // Set before the host is told below, since that call passes LanguageID.
    LanguageID = id;
    isLanguageByDevice = true;
    UserDefault& settings = UserDefault::shared();
    // Both keys in one write: a save cut short leaves the old choice or the new one, never a
    // choice without its id.
    settings.setBool(kKeyIsLocalAppLanguage, true);
    settings.setInt(kKeyMyMultiLanguageID, id);
    settings.flush();
    PlatformBridge::tellHostLanguage(LanguageID);
    // The title in the new language takes the place of the screen under the popup at once.
    leaveScreen(Navigation::shared().title, {.fade = false});
    closeItself();
}

void LanguagePopup::closeItself() {
    // The slot is emptied only while it still points to this popup, so a newer one stored there is
    // kept. The slot belongs to the screen and must outlive the popup.
    if (openedSlot && *openedSlot == this) *openedSlot = nullptr;
    // Removing this popup may release it: it stays alive to the end of the frame.
    retain();
    // Gives back the retain above at the end of the frame; without it the popup would never be
    // freed.
    autorelease();
    removeFromParent();
}

void LanguagePopup::openOver(Node* screen, Sprite* languageButton, Screen** slot) {
    PlayEffect(kOtherButtonSound);
    EntryActions::play(languageButton, 0.2f, 0, PressShrink);
    isMultiLanguagePopupOpen = true;
    PlatformBridge::hideMoreButton();
    LanguagePopup* popup = create();
    if (popup) {
        // create() takes no arguments, so the slot is known only after init() has run, and init()
        // can't rely on it.
        popup->openedSlot = slot;
        screen->addChild(popup, kPopupZOrder);
    }
    *slot = popup;
}

// Leaves the slot and isMultiLanguagePopupOpen as they are, so the caller resets both, as
// ActivitySelection does on the back key.
void LanguagePopup::closeOver(Node* screen) {
    if (LanguagePopup* popup = findOver(*screen)) screen->removeChild(popup);
}

LanguagePopup* LanguagePopup::findOver(const Node& screen) {
    for (Node* child : screen.getChildren())
        if (auto* popup = dynamic_cast<LanguagePopup*>(child)) return popup;
    return nullptr;
}

nlohmann::json LanguagePopup::describeOver(const Node& screen) {
    const LanguagePopup* popup = findOver(screen);
    return popup ? popup->describe() : nlohmann::json();
}

nlohmann::json LanguagePopup::describeState() const {
    // The list is still null if init() stopped early, and the state is then an empty object.
    if (!scrollView) return nlohmann::json::object();
    Vec2 offset = scrollView->getContentOffset();
    return {{"rows", scrollView->getAllCells().size()}, {"contentOffset", {offset.x, offset.y}}};
}

}  // namespace plumora
