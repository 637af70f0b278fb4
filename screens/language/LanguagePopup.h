#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"
#include "engine/scene/Sprite.h"
#include "toolkit/ScrollView.h"

namespace plumora {

// The popup in which the player picks one of the 55 languages: a framed, scrolling list of rows
// (flag, code, name) and a close button. The title screen and the activity selection screen add
// it over themselves. A pick stores the choice, tells the host and opens the title screen in the
// new language at once; closing leaves everything as it was. While it is open the screens under
// it ignore their touches and the settings panel its buttons.
class LanguagePopup : public Screen {
public:
    static LanguagePopup* create() { return CreateScreen<LanguagePopup>(); }
    bool init() override;
    const char* className() const override { return "LanguageSelection"; }

    // Opens the popup over `screen` (at the popups' z-order) after the press of its language
    // button and stores it in `slot`; the popup clears `slot` when it closes itself (close
    // button, pick), so the screen never holds a removed popup. Null when it could not be built.
    static void openOver(engine::Node* screen, engine::Sprite* languageButton, Screen** slot);
    // Removes the popup from `screen` if it is still there. Looked up among the children rather
    // than through a stored pointer: the popup's own close button may have removed it already.
    static void closeOver(engine::Node* screen);
    // The popup open over `screen`, found the same way; null when there is none.
    static LanguagePopup* findOver(const engine::Node& screen);
    // describe() of the popup open over `screen`; null when there is none.
    static nlohmann::json describeOver(const engine::Node& screen);

    // The pictures the popup shows as it opens (its frame, box, close button, row and every
    // row's flag), so that the screens with a language button can have them read ahead.
    static std::vector<std::string> openingPictures();

    // A row was tapped: its tag is 10000 + the language id.
    void pickLanguage(engine::Node* cell);

    // The close button.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    // The rows and the list's scroll offset.
    nlohmann::json describeState() const override;

    ScrollView* scrollView = nullptr;
    engine::Sprite* popupBackground = nullptr;
    engine::Sprite* closeButton = nullptr;

    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;
    static constexpr int kRowTagBase = 10000;
    static constexpr int kCloseZOrder = 25;
    static constexpr int kScrollViewZOrder = 20;
    static constexpr int kPopupZOrder = 1000;
    static constexpr const char* kLanguageNames = "LanguageName.plist";
    static constexpr const char* kBackgroundPicture = "Complete_PopupBg.png";
    static constexpr const char* kBoxPicture = "PopUp_Box.png";
    static constexpr const char* kClosePicture = "PopUp_Close.png";
    static constexpr const char* kRowPicture = "RoundBox.png";
    // The flag of the language with id `id` (0 to kLanguageCount - 1).
    static std::string flagPicture(int id) { return "FlagNo_" + std::to_string(id + 1) + ".png"; }

private:
    void addRows();
    // Leaves the screen it is open over; alive until the frame ends.
    void closeItself();

    Screen** openedSlot = nullptr;
};

}  // namespace plumora
