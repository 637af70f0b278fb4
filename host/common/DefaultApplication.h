#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"

namespace host {

// The application that the hosts (plumora, plumora-headless) and the test harness run by default,
// its shared state and the screen in a scene as the dump shows them. Exactly one linked library
// defines both: the library behind the CMake target plumora_application: plumora_game_entry once
// the game defines that target, else the engine demo (plumora_engine_demo_entry).
std::unique_ptr<engine::Application> createDefaultApplication();
nlohmann::json defaultApplicationState();
nlohmann::json defaultApplicationScreen(const engine::Scene& scene);

}  // namespace host
