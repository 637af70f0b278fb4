#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"

namespace host {

// The application that the hosts (plumora, plumora-headless) and the test harness run by default,
// and its shared state as the dump shows it. Exactly one linked library defines both: the
// library behind the CMake target plumora_application: plumora_game_entry once the game defines
// that target, else the engine demo (plumora_engine_demo_entry).
std::unique_ptr<engine::Application> createDefaultApplication();
nlohmann::json defaultApplicationState();

}  // namespace host
