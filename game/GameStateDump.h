#pragma once

#include <nlohmann/json.hpp>

namespace plumora {

// The shared game state keyed by the names the game uses, for the headless dump and QA scripts,
// with what the screens own of it (whether the title screen's settings panel exists).
nlohmann::json DescribeGameState();

}  // namespace plumora
