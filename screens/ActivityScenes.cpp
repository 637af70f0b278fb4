/*
 * Keeps a table of scene builders indexed by activity number. ActivityAvailable and ActivityScene
 * both look a level up there, so replacing or emptying an entry changes what can be opened until
 * ResetActivitySceneBuilders fills the table afresh.
 */
#include "screens/ActivityScenes.h"

#include "dressup/DressupView.h"
#include "engine/core/Log.h"
#include "hairsalon/HairSalon.h"
#include "makeup/MakeUp_View.h"
#include "spa/Spa_View.h"

namespace {

// The activities of this build. Each activity's folder fills in its entry when it arrives.
std::array<ActivitySceneBuilder, kLastActivity + 1> BuiltActivities() {
    // Value-initialised, so entry 0 stays empty and the index equals the activity number.
    std::array<ActivitySceneBuilder, kLastActivity + 1> built{};
    built[1] = [] { return HairSalon::scene(); };
    built[2] = [] { return Spa_View::scene(); };
    built[3] = [] { return MakeUp_View::scene(); };
    built[4] = [] { return DressupView::scene(); };
    return built;
}

bool InChain(int level) { return level >= kFirstActivity && level <= kLastActivity; }

}  // namespace

std::array<ActivitySceneBuilder, kLastActivity + 1> ActivitySceneBuilders = BuiltActivities();

void ResetActivitySceneBuilders() { ActivitySceneBuilders = BuiltActivities(); }

const char* ActivityName(int level) {
    switch (level) {
        case 1:
            return "hair salon";
        case 2:
            return "spa";
        case 3:
            return "make-up";
        case 4:
            return "dress-up";
        default:
            return "activity";
    }
}

bool ActivityAvailable(int level) {
    // The range test must come first, as it guards the array index. Level 0 fails it and is logged
    // as "activity 0 (activity)", through the default name.
    if (InChain(level) && ActivitySceneBuilders[static_cast<size_t>(level)]) return true;
    engine::Log::debug("activity %d (%s) is not available", level, ActivityName(level));
    return false;
}

engine::Scene* ActivityScene(int level) {
    if (!InChain(level) || !ActivitySceneBuilders[static_cast<size_t>(level)]) return nullptr;
    return ActivitySceneBuilders[static_cast<size_t>(level)]();
}
