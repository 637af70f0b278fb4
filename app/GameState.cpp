/*
 * Defines the process-wide variables that the screens share, and the two ways of putting them
 * back. The defaults stand twice, in the initialisers and in ResetGameState, so a changed default
 * has to be changed in both places.
 */
#include "app/GameState.h"

namespace plumora {

engine::Size My_ScreenSize;
bool isIphone;
bool isIphone5;
bool isIphone6;
int I5_Height;
int I5_Width;

int Cur_Level = 1;
int music = 1;
int sfx = 1;
int LanguageID = 10;
bool isLanguageByDevice;

float ScalePixels = 100.0f;
bool IsScaleWithAnimation;

bool isMainScreen;
bool isLevelScreen;
bool isMultiLanguagePopupOpen;

int Wh_Hair;
int Wh_EyeColor;
int Wh_Eyebrow;
int Wh_Lash;
int Wh_Shadow;
int Wh_Lips;
int Wh_Blush;
int Wh_Earring;
int Wh_Neckless;
int Wh_Bracelet;
int Wh_Bag;
int Wh_Dress;
int Wh_Top;
int Wh_Bottom;
int Wh_Shoes;
int Wh_Shocks;

int isDyeApply;
int ColorCode_R = 139;
int ColorCode_G = 71;
int ColorCode_B = 182;

void ClearMakeoverSelections() {
    // The list holds addresses, so the zero reaches the globals themselves. A new selection has to
    // join it, or its value survives both this call and ResetGameState.
    for (int* selection : {&Wh_Hair, &Wh_EyeColor, &Wh_Eyebrow, &Wh_Lash, &Wh_Shadow, &Wh_Lips,
                           &Wh_Blush, &Wh_Earring, &Wh_Neckless, &Wh_Bracelet, &Wh_Bag, &Wh_Dress,
                           &Wh_Top, &Wh_Bottom, &Wh_Shoes, &Wh_Shocks, &isDyeApply})
        *selection = 0;
}

void ResetGameState() {
    My_ScreenSize = {};
    isIphone = isIphone5 = isIphone6 = false;
    I5_Height = I5_Width = 0;
    Cur_Level = 1;
    music = sfx = 1;
    LanguageID = 10;
    isLanguageByDevice = false;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    isMainScreen = isLevelScreen = isMultiLanguagePopupOpen = false;
    ClearMakeoverSelections();
    ColorCode_R = 139;
    ColorCode_G = 71;
    ColorCode_B = 182;
}

}  // namespace plumora
