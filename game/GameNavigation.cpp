#include "game/GameNavigation.h"

#include <nlohmann/json.hpp>

#include "dressup/DressupView.h"
#include "hairsalon/HairSalon.h"
#include "makeup/MakeUp_View.h"
#include "screens/language/LanguageSelection.h"
#include "screens/selection/ActivityTiles.h"
#include "screens/selection/Level_Screen.h"
#include "screens/title/Main_screen.h"
#include "spa/Spa_View.h"

Navigation GameNavigation() {
    Navigation navigation;
    navigation.title = &Main_screen::scene;
    navigation.selection = &Level_Screen::scene;
    navigation.languagePopup = {
        .openOver = &LanguageSelection::OpenOver,
        .closeOver = &LanguageSelection::CloseOver,
        .describeOver = &LanguageSelection::DescribeOver,
        .openingPictures = &LanguageSelection::OpeningPictures,
    };
    navigation.chain = {
        {"hair salon", &HairSalon::scene, &HairSalonTile},
        {"spa", &Spa_View::scene, &SpaTile},
        {"make-up", &MakeUp_View::scene, &MakeUpTile},
        {"dress-up", &DressupView::scene, &DressUpTile},
    };
    return navigation;
}
