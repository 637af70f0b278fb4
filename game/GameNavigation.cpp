/*
 * Builds the table of screen entry points as plain addresses, so putting it together creates no
 * scene or popup.
 */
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

using namespace plumora;

Navigation GameNavigation() {
    Navigation navigation;
    navigation.title = &TitleScreen::scene;
    navigation.selection = &ActivitySelection::scene;
    navigation.languagePopup = {
        .openOver = &LanguagePopup::OpenOver,
        .closeOver = &LanguagePopup::CloseOver,
        .describeOver = &LanguagePopup::DescribeOver,
        .openingPictures = &LanguagePopup::OpeningPictures,
    };
    // The order of the entries is the order of the activities, so moving a row changes the chain.
    // Each row keeps a name, its scene function and its tile together.
    navigation.chain = {
        {HairSalon::kName, &HairSalon::scene, &HairSalonTile},
        {Spa::kName, &Spa::scene, &SpaTile},
        {MakeUp::kName, &MakeUp::scene, &MakeUpTile},
        {DressUp::kName, &DressUp::scene, &DressUpTile},
    };
    return navigation;
}
