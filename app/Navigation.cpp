/*
 * Answers where a screen can go next, from builders and hooks that are filled in from outside.
 * Levels count from 1 and the chain's indices from 0; activity() converts and checks the bounds
 * for the lookups by level. Builders and hooks are tested before use, because calling an empty
 * std::function throws.
 */
#include "app/Navigation.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace plumora {

using namespace engine;

namespace {
Scene* Build(const SceneBuilder& builder) { return builder ? builder() : nullptr; }
}  // namespace

Navigation& Navigation::shared() {
    static Navigation navigation;
    return navigation;
}

Scene* Navigation::titleScene() const { return Build(title); }

Scene* Navigation::selectionScene() const { return Build(selection); }

const Navigation::Activity* Navigation::activity(int level) const {
    // The lower bound is tested first, so the cast never sees a negative level. With four
    // activities, levels 1 to 4 give indices 0 to 3, and 0 or 5 gives null.
    if (level < 1 || static_cast<size_t>(level) > chain.size()) return nullptr;
    return &chain[static_cast<size_t>(level - 1)];
}

int Navigation::levelOf(const std::string& name) const {
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i].name == name) return static_cast<int>(i + 1);
    return 0;
}

std::string Navigation::activityName(int level) const {
    const Activity* entry = activity(level);
    return entry ? entry->name : "activity";
}

bool Navigation::activityAvailable(int level) const {
    const Activity* entry = activity(level);
    // Being in the chain is not enough: an entry with an empty builder counts as unavailable too.
    if (entry && entry->build) return true;
    Log::debug("activity %d (%s) is not available", level, activityName(level).c_str());
    return false;
}

Scene* Navigation::activityScene(int level) const {
    const Activity* entry = activity(level);
    return entry ? Build(entry->build) : nullptr;
}

void Navigation::openLanguagePopup(Node* screen, Sprite* button, Screen** slot) const {
    if (languagePopup.openOver) languagePopup.openOver(screen, button, slot);
}

void Navigation::closeLanguagePopup(Node* screen) const {
    if (languagePopup.closeOver) languagePopup.closeOver(screen);
}

nlohmann::json Navigation::describeLanguagePopup(const Node& screen) const {
    return languagePopup.describeOver ? languagePopup.describeOver(screen) : nlohmann::json();
}

std::vector<std::string> Navigation::languagePopupPictures() const {
    return languagePopup.openingPictures ? languagePopup.openingPictures()
                                         : std::vector<std::string>();
}

}  // namespace plumora
