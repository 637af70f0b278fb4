#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh data directory named `name` whose settings file holds `entries`, the XML of a
// dictionary's keys and values.
inline std::string DataDirWithSettings(const std::string& name, const std::string& entries) {
    // Unique to the process: test processes run in parallel, on this machine perhaps two runs.
    std::string dir = testing::TempDir() + "plumora-" + name + "-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/UserDefault.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << entries
        << "</dict></plist>\n";
    return dir;
}

// A fresh data directory named `name` whose settings file already holds the player's language
// choice `id`, as a launch after an earlier pick finds it.
inline std::string DataDirWithStoredLanguage(const std::string& name, int id) {
    return DataDirWithSettings(name,
                               "<key>IsLocalAppLanguage</key><true/><key>MyMultiLanguageID</key>"
                               "<integer>" +
                                   std::to_string(id) + "</integer>");
}
