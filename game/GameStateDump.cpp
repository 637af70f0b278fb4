/*
 * Takes a snapshot of the global game state as one JSON object. Values are copied at the time of
 * the call, so later changes to the globals don't show in a result already returned.
 */
#include "game/GameStateDump.h"

#include "app/GameState.h"
#include "screens/title/TitleScreen.h"

namespace plumora {

nlohmann::json DescribeGameState() {
    // A braced list made up only of pairs that start with a string becomes a JSON object. The
    // inner screen size pair starts with a number, so it becomes an array such as [768, 1024].
    // MainScreen_Setting has no global behind it: it is worked out here from whether the title
    // screen has a panel.
    return {
        {"My_ScreenSize", {My_ScreenSize.width, My_ScreenSize.height}},
        {"isIphone", isIphone},
        {"isIphone5", isIphone5},
        {"isIphone6", isIphone6},
        {"I5_Height", I5_Height},
        {"I5_Width", I5_Width},
        {"Cur_Level", Cur_Level},
        {"music", music},
        {"sfx", sfx},
        {"LanguageID", LanguageID},
        {"isLanguageByDevice", isLanguageByDevice},
        {"ScalePixels", ScalePixels},
        {"IsScaleWithAnimation", IsScaleWithAnimation},
        {"isMainScreen", isMainScreen},
        {"isLevelScreen", isLevelScreen},
        {"isMultiLanguagePopupOpen", isMultiLanguagePopupOpen},
        {"MainScreen_Setting", TitleScreen::shownPanel() != nullptr},
        {"Wh_Hair", Wh_Hair},
        {"Wh_EyeColor", Wh_EyeColor},
        {"Wh_Eyebrow", Wh_Eyebrow},
        {"Wh_Lash", Wh_Lash},
        {"Wh_Shadow", Wh_Shadow},
        {"Wh_Lips", Wh_Lips},
        {"Wh_Blush", Wh_Blush},
        {"Wh_Earring", Wh_Earring},
        {"Wh_Neckless", Wh_Neckless},
        {"Wh_Bracelet", Wh_Bracelet},
        {"Wh_Bag", Wh_Bag},
        {"Wh_Dress", Wh_Dress},
        {"Wh_Top", Wh_Top},
        {"Wh_Bottom", Wh_Bottom},
        {"Wh_Shoes", Wh_Shoes},
        {"Wh_Shocks", Wh_Shocks},
        {"isDyeApply", isDyeApply},
        {"ColorCode_R", ColorCode_R},
        {"ColorCode_G", ColorCode_G},
        {"ColorCode_B", ColorCode_B},
    };
}

}  // namespace plumora
