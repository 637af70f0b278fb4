// The game as the application the hosts and the test harness run.
#include "app/GameState.h"
#include "app/GameStateDump.h"
#include "app/Screen.h"
#include "game/AppDelegate.h"
#include "host/common/DefaultApplication.h"

namespace host {

std::unique_ptr<engine::Application> createDefaultApplication() {
    // A session is a process starting: the game's globals begin at their load-time values.
    ResetGameState();
    return std::make_unique<AppDelegate>();
}

nlohmann::json defaultApplicationState() { return DescribeGameState(); }

nlohmann::json defaultApplicationScreen(const engine::Scene& scene) {
    return DescribeScreenIn(scene);
}

}  // namespace host
