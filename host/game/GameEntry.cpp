// The game as the application the hosts and the test harness run.
#include "app/GameState.h"
#include "app/Screen.h"
#include "game/AppDelegate.h"
#include "game/GameStateDump.h"
#include "host/common/DefaultApplication.h"

namespace host {

std::unique_ptr<engine::Application> createDefaultApplication() {
    // A session is a process starting: the game's globals begin at their load-time values.
    plumora::ResetGameState();
    return std::make_unique<plumora::AppDelegate>();
}

nlohmann::json defaultApplicationState() { return plumora::DescribeGameState(); }

nlohmann::json defaultApplicationScreen(const engine::Scene& scene) {
    return plumora::DescribeScreenIn(scene);
}

}  // namespace host
