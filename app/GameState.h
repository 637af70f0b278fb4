#pragma once

// The state that outlives a scene: plain process-wide variables, read and written directly by the
// screens. Nothing here is saved between launches except the two language keys of the settings
// store.

#include "engine/core/Geometry.h"

namespace plumora {

// ---- device and design space (written at launch)
// -------------------------------------------------
extern engine::Size My_ScreenSize;
extern bool isIphone;
extern bool isIphone5;
extern bool isIphone6;
extern int I5_Height;
extern int I5_Width;

// ---- progress, sound and language
// ----------------------------------------------------------------
extern int Cur_Level;  // 1 hair salon, 2 spa, 3 make-up, 4 dress-up
extern int music;      // 1 on, 0 off
extern int sfx;        // 1 on, 0 off
extern int LanguageID;
extern bool isLanguageByDevice;

// ---- view scaling (set by the host)
// --------------------------------------------------------------
extern float ScalePixels;  // percent
extern bool IsScaleWithAnimation;

// ---- screen and popup flags of the menu screens
// --------------------------------------------------
extern bool isMainScreen;
extern bool isLevelScreen;
extern bool isMultiLanguagePopupOpen;

// ---- makeover selections: 0 = nothing chosen, n = item n
// -----------------------------------------
extern int Wh_Hair;
extern int Wh_EyeColor;
extern int Wh_Eyebrow;
extern int Wh_Lash;
extern int Wh_Shadow;
extern int Wh_Lips;
extern int Wh_Blush;
extern int Wh_Earring;
extern int Wh_Neckless;
extern int Wh_Bracelet;
extern int Wh_Bag;
extern int Wh_Dress;
extern int Wh_Top;
extern int Wh_Bottom;
extern int Wh_Shoes;
extern int Wh_Shocks;

// ---- hair dye
// ------------------------------------------------------------------------------------
extern int isDyeApply;  // index of the applied dye, 0 = none
extern int ColorCode_R;
extern int ColorCode_G;
extern int ColorCode_B;

// ---- settings-store keys
// -------------------------------------------------------------------------
inline constexpr const char* kKeyIsLocalAppLanguage = "IsLocalAppLanguage";
inline constexpr const char* kKeyMyMultiLanguageID = "MyMultiLanguageID";
inline constexpr const char* kKeyIsAdColonyAdAvailable = "isAdColonyAdAvailable";

// Clears the sixteen makeover selections and the dye index (not the dye colour).
void ClearMakeoverSelections();

// Every variable back to its value at library load (a fresh process; for hosts and tests).
void ResetGameState();

}  // namespace plumora
