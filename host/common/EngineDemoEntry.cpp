// The engine demo as the hosts' default application (see DefaultApplication.h).
#include "host/common/DefaultApplication.h"
#include "host/common/EngineDemo.h"

namespace host {

std::unique_ptr<engine::Application> createDefaultApplication() { return createEngineDemo(); }

nlohmann::json defaultApplicationState() { return nlohmann::json::object(); }

// The demo's layer is no game screen.
nlohmann::json defaultApplicationScreen(const engine::Scene&) { return nullptr; }

}  // namespace host
