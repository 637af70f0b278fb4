#pragma once

#include <nlohmann/json.hpp>

#include "engine/platform/Plist.h"
#include "engine/scene/Node.h"

namespace host {

// The dump stays shallow enough for ordinary JSON readers (Python's json module stops near 1000
// levels) and its writing recursion stays short: a node tree is written this many levels below
// its scene, a settings or screen value this many levels deep. A node at the last level keeps its
// keys, with "children" empty and "children_cut" the number of children left out; an array or a
// dictionary at the last level that is not empty becomes the text "<cut: N items>". The whole
// dump then nests at most 200 levels, a serve answer around it included.
inline constexpr int kMaxDumpNodeDepth = 96;
inline constexpr int kMaxDumpValueDepth = 96;

// One node and its subtree as the dump shows them (see docs/headless.md).
nlohmann::json dumpNode(const engine::Node& node, int depth = 0);
// A settings value as JSON; a dictionary becomes an object.
nlohmann::json plistToJson(const engine::PlistValue& value, int depth = 0);
// A value the application describes (the dump's "screen"): numbers rounded as the dump's
// others (4 decimals), cut as above.
nlohmann::json tidyValue(const nlohmann::json& value, int depth = 0);
// Virtual-clock seconds as the dump writes them: to the microsecond, since a sum of 1/60 s steps
// carries binary noise.
double dumpSeconds(double value);

}  // namespace host
