/*
 * Takes the game's own navigation, adds one activity with its selection tile and returns the
 * result.
 */
#include "tests/game/bubbles/BubblesNavigation.h"

#include "game/GameNavigation.h"
#include "screens/selection/ActivityTiles.h"
#include "tests/game/bubbles/Bubbles.h"

namespace plumora {

Navigation NavigationWithBubbles() {
    Navigation navigation = GameNavigation();
    static const TileLook tile = {
        .background = "LS_HS_shower.png", .at = {384, 420}, .backgroundZ = 9, .layerZ = 9};
    // The position end() - 1 exists only while the game's chain has an entry.
    navigation.chain.insert(navigation.chain.end() - 1,
                            {Bubbles::kName, &Bubbles::scene, TileBuilder(tile)});
    return navigation;
}

}  // namespace plumora
