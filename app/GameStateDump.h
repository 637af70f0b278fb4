#pragma once

#include <nlohmann/json.hpp>

namespace plumora {

// The shared game state keyed by the names the game uses, for the headless dump and QA scripts.
nlohmann::json DescribeGameState();

}  // namespace plumora
