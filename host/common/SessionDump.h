#pragma once

#include <nlohmann/json.hpp>

#include "engine/platform/Plist.h"
#include "engine/scene/Node.h"

namespace host {

// One node and its subtree as the dump shows them (see docs/headless.md).
nlohmann::json dumpNode(const engine::Node& node, int depth = 0);
// A settings value as JSON; a dictionary becomes an object.
nlohmann::json plistToJson(const engine::PlistValue& value);

}  // namespace host
