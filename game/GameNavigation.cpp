#include "game/GameNavigation.h"

#include <nlohmann/json.hpp>

#include "dressup/DressUp.h"
#include "hairsalon/HairSalon.h"
#include "makeup/MakeUp.h"
#include "screens/language/LanguagePopup.h"
#include "screens/selection/ActivitySelection.h"
#include "screens/selection/ActivityTiles.h"
#include "screens/title/TitleScreen.h"
#include "spa/Spa.h"

namespace plumora {

Navigation GameNavigation() {
    Navigation navigation;
    navigation.title = &TitleScreen::scene;
    navigation.selection = &ActivitySelection::scene;
    navigation.languagePopup = {
        .openOver = &LanguagePopup::openOver,
        .closeOver = &LanguagePopup::closeOver,
        .describeOver = &LanguagePopup::describeOver,
        .openingPictures = &LanguagePopup::openingPictures,
    };
    navigation.chain = {
        {HairSalon::kName, &HairSalon::scene, TileBuilder(kHairSalonTile)},
        {Spa::kName, &Spa::scene, TileBuilder(kSpaTile)},
        {MakeUp::kName, &MakeUp::scene, TileBuilder(kMakeUpTile)},
        {DressUp::kName, &DressUp::scene, TileBuilder(kDressUpTile)},
    };
    return navigation;
}

}  // namespace plumora
