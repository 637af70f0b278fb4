#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/ActivityTile.h"
#include "app/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// Where the screens lead: the title, the activity selection, the language popup and the chain of
// activities. The game's composition root fills it when the application is made; a screen asks it
// for the way to another screen, so that no screen depends on another one. Every way that is not
// filled in is harmless: a scene that cannot be built is null, an activity outside the chain is
// not available, a popup that is missing does not open.
class Navigation {
public:
    // An activity of the chain: its name for messages, what builds its scene and what adds its
    // tile to the activity selection.
    struct Activity {
        std::string name;
        SceneBuilder build;
        ActivityTileBuilder tile = nullptr;  // none: no tile
    };
    // The language popup as the screens with a language button use it.
    struct LanguagePopupHooks {
        // Opens it over `screen` after the press of `button`; `slot` holds it while it is open.
        std::function<void(engine::Node* screen, engine::Sprite* button, Screen** slot)> openOver;
        // Removes it from `screen` if it is still there.
        std::function<void(engine::Node* screen)> closeOver;
        // describe() of the popup open over `screen`; null when there is none.
        std::function<nlohmann::json(const engine::Node& screen)> describeOver;
        // The pictures it shows as it opens, for reading them ahead.
        std::function<std::vector<std::string>()> openingPictures;
    };

    static Navigation& shared();

    SceneBuilder title;
    SceneBuilder selection;
    LanguagePopupHooks languagePopup;
    // In chain order: Cur_Level 1 is the first.
    std::vector<Activity> chain;

    // The scenes of the title and the activity selection; null when they cannot be built.
    engine::Scene* titleScene() const;
    engine::Scene* selectionScene() const;

    // The level of the activity named `name` (1 is the first); 0 when the chain has none of it.
    int levelOf(const std::string& name) const;
    // The name of activity `level` ("activity" outside the chain).
    std::string activityName(int level) const;
    // Whether activity `level` can be opened; when not, one debug line says so.
    bool activityAvailable(int level) const;
    // A new scene of activity `level`; null (silently) when it is not available.
    engine::Scene* activityScene(int level) const;

    void openLanguagePopup(engine::Node* screen, engine::Sprite* button, Screen** slot) const;
    void closeLanguagePopup(engine::Node* screen) const;
    nlohmann::json describeLanguagePopup(const engine::Node& screen) const;
    std::vector<std::string> languagePopupPictures() const;

private:
    const Activity* activity(int level) const;
};

}  // namespace plumora
