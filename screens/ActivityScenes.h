#pragma once

#include <array>

#include "app/Screen.h"
#include "engine/scene/Scene.h"

// The chain of activities the menu screens lead to, numbered as Cur_Level counts them:
// 1 hair salon, 2 spa, 3 make-up, 4 dress-up.
inline constexpr int kFirstActivity = 1;
inline constexpr int kLastActivity = 4;

// What builds each activity's scene, by number (entry 0 is unused). An activity that is not built
// yet has an empty entry: the activity tiles and the settings panel's previous and next buttons
// then give their press feedback and stay where they are.
using ActivitySceneBuilder = SceneBuilder;
extern std::array<ActivitySceneBuilder, kLastActivity + 1> ActivitySceneBuilders;

// Every entry back to the activities this build has (for tests that put a stand-in in).
void ResetActivitySceneBuilders();

// "hair salon", "spa", "make-up", "dress-up"; "activity" for any other number.
const char* ActivityName(int level);

// Whether activity `level` can be opened; when not, one debug line says so.
bool ActivityAvailable(int level);

// A new scene of activity `level`; null (silently) when it is not available.
engine::Scene* ActivityScene(int level);
