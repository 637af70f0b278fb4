#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Navigation.h"

// What builds activity `level` of the running game's chain (1 is the first), for a test to put a
// stand-in in or leave it out. The chain is the game's own again when the next session boots.
inline SceneBuilder& ChainBuilder(int level) {
    return Navigation::shared().chain.at(static_cast<size_t>(level - 1)).build;
}

// A fresh data directory named `name` whose settings file already holds the player's language
// choice `id`, as a launch after an earlier pick finds it.
inline std::string DataDirWithStoredLanguage(const std::string& name, int id) {
    // Unique to the process: test processes run in parallel, on this machine perhaps two runs.
    std::string dir = testing::TempDir() + "plumora-" + name + "-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/UserDefault.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>IsLocalAppLanguage</key><true/><key>MyMultiLanguageID</key><integer>" << id
        << "</integer></dict></plist>\n";
    return dir;
}
