#pragma once

// What the layout check knows of the screens: which pictures take touches, which touchable things
// overlap on purpose, and which effects must stay on the girl. Names are picture files with '*'
// standing for any run of characters and '?' for any one.

#include <span>
#include <string_view>

namespace layout {

// Sprites that take touches (every menu item does too): tool, category and item icons and the
// buttons that screens draw as sprites. A touchable node's children are part of it.
inline constexpr std::string_view kTouchableSprites[] = {
    // the title, the activity selection
    "MS_play.png", "MS_soundon.png", "MS_soundoff.png", "MS_multi.png", "LS_HS_Bg.png",
    "LS_HS_spabg.png", "LS_makeupbg.png", "LS_dressbg.png", "Setting_home.png",
    // the activities' home buttons
    "Setting_menu.png",
    // the hair salon
    "HS_Tool?.png",
    // the spa
    "Next_Button.png", "Prev_Button.png", "Spa_Towel_Panel.png", "Spa_Shower_Penal.png",
    "Spa_face-dirty-mask-panel_cream.png", "Spa_face-dirty-mask-cream_Brush.png",
    "Spa_Cream_panel_.png", "Spa_Cream_brush_use.png", "Spa_Stram_Panel.png",
    "Spa_Cucumber_panel_?.png", "Spa_Twizzers_closed.png", "Spa_Pimple_Remover_Panel.png",
    // the dress-up
    "Setting_done.png", "Setting_share.png", "Up_Button*.png", "Down_Button*.png",
    "Drsp_Back_Button*.png", "Drsp_Thumb_*.png"};

// Two touchable things that overlap by design on one screen ("*": any screen): always, only while
// one lies exactly on the other, or only in a tall phone's window (height at least 1.7 times the
// width), where the screens' fixed places for tall phones bring them together.
enum class When { Always, Stacked, OnTallPhones };
struct MeantOverlap {
    std::string_view screen, first, second;
    When when;
    std::string_view reason;
};
inline constexpr MeantOverlap kMeantOverlaps[] = {
    {"Spa_View", "Spa_face-dirty-mask-panel_cream.png", "Spa_face-dirty-mask-cream_Brush.png",
     When::Always, "the brush stands in its bowl: one tool"},
    {"Spa_View", "Spa_Cream_panel_.png", "Spa_Cream_brush_use.png", When::Always,
     "the brush stands in its bowl: one tool"},
    {"*", "Setting_*.png", "Setting_*.png", When::Stacked,
     "the closed settings group keeps its buttons under the gear, which opens them apart"},
    {"MakeUp_View", "*_Button.png", "*_Button.png", When::Stacked,
     "the item panel's page arrows lie exactly over the category bar's and take their taps"},
    {"DressupView", "Setting_prev.png", "Up_Button_main.png", When::OnTallPhones,
     "on tall phones the settings panel puts its previous button at (59, 840) plus the inset, "
     "on the category strip's up arrow: both places are fixed"},
};

// Effects that lie on the girl, and what they must lie on: her skin (the skin-coloured pixels of
// her body picture that nothing drawn over it covers) or her hair.
struct EffectRule {
    std::string_view screen;
    std::span<const std::string_view> effects, surface, covers;
    bool skin;  // the surface counts only where it shows skin
};

inline constexpr std::string_view kSpaStains[] = {"Spa_Dirty_Mask.png", "Spa_Face_Dots_Mask.png",
                                                  "Spa_face_mask_cream.png", "Spa_Cream-Mask.png"};
inline constexpr std::string_view kSpaFace[] = {"Spa_Character.png"};
inline constexpr std::string_view kSpaCovers[] = {"Spa_Towel.png"};
inline constexpr std::string_view kSalonFoam[] = {"HS_Use_Tool_2_1.png", "cream_ (*).png"};
inline constexpr std::string_view kSalonHair[] = {"HS_*Hair*.png", "HS_hairanimation*.png"};

inline constexpr EffectRule kEffectRules[] = {
    {"Spa_View", kSpaStains, kSpaFace, kSpaCovers, true},
    {"HairSalon", kSalonFoam, kSalonHair, {}, false},
};

// Effects whose place on the screen is fixed (their position in the character layer) where the
// girl's hair leaves them partly bare: the art cannot move them.
struct FixedEffect {
    std::string_view screen, file;
    double x, y;
    std::string_view reason;
};
inline constexpr FixedEffect kEffectsFixedOffHair[] = {
    {"HairSalon", "cream_ (8).png", 155, 558,
     "its place is her left ear, which the hair leaves bare"},
    {"HairSalon", "HS_Use_Tool_2_1.png", 553, 372,
     "this bubble's place is below her jaw, at the inner edge of the hair"},
};

// A picture's pixel is opaque from this alpha on (antialiased edges are not).
inline constexpr int kOpaqueAlpha = 128;

}  // namespace layout
