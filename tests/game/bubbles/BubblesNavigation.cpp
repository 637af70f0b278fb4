#include "tests/game/bubbles/BubblesNavigation.h"

#include "game/GameNavigation.h"
#include "screens/selection/ActivityTiles.h"
#include "tests/game/bubbles/Bubbles.h"

namespace plumora {

Navigation NavigationWithBubbles() {
    Navigation navigation = GameNavigation();
    auto tile = [](engine::Node* selection) {
        return MakeTile(selection, "LS_HS_shower.png", {384, 420}, 9, 9);
    };
    navigation.chain.insert(navigation.chain.end() - 1, {Bubbles::kName, &Bubbles::scene, tile});
    return navigation;
}

}  // namespace plumora
