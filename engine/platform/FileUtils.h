#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a file name came from. Names read out of content files (a particle definition's picture,
// say) may not reach outside the search path; names the code passes may be absolute.
enum class NameOrigin { Code, Content };

// The whole content of the file at `path` (used as given, not looked up on the search path).
// Empty, with `why` saying so when given, when the file cannot be opened, is not a regular file
// (a folder, a pipe or a device: none is waited on) or cannot be read. Never throws.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path,
                                                  std::string* why = nullptr);

// Finds content files by name on an ordered list of directories and owns the writable directory.
// Every content file that was asked for and not found is listed once, with one warning line.
class FileUtils {
public:
    static FileUtils& shared();
    // Back to the start state: no search path, default writable directory, nothing missing.
    static void reset();

    void setSearchPaths(std::vector<std::string> directories);
    void addSearchPath(std::string directory);  // searched after the ones already there
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The path of the first search directory entry holding `name`, or `name` itself when it is
    // absolute and the code passed it. Empty when not found, or when the name is rejected for
    // leaving the search path (".." components; absolute names from content), which warns once.
    std::string fullPathFor(const std::string& name, NameOrigin origin = NameOrigin::Code);
    bool exists(const std::string& name, NameOrigin origin = NameOrigin::Code);

    // Like fullPathFor, but a miss is recorded as a missing `kind` ("picture", "sound", "plist",
    // "font", …) with one warning line naming the file and the search path.
    std::string locate(const std::string& name, std::string_view kind,
                       NameOrigin origin = NameOrigin::Code);
    // The whole file; empty when it is missing (recorded as by locate) or cannot be read (warns).
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name,
                                                  std::string_view kind = "file",
                                                  NameOrigin origin = NameOrigin::Code);

    // Content names asked for and not found (or rejected), each once, in the order first asked.
    const std::vector<std::string>& missingFiles() const { return missing_; }
    void clearMissingFiles();

    // The directory for files the application writes; created (with its parents) when missing.
    // Defaults to $XDG_DATA_HOME/plumora, else $HOME/.local/share/plumora, else ./plumora-data.
    std::string writablePath();
    void setWritablePath(std::string directory);
    // `name` inside the writable directory.
    std::string writableFilePath(const std::string& name);

    // The search path as it appears in warning lines: "a, b", or "(empty)".
    std::string describeSearchPath() const;

private:
    bool allowed(const std::string& name, NameOrigin origin);
    void recordMissing(const std::string& name, std::string_view kind, bool warn);

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::vector<std::string> missing_;
    std::set<std::string, std::less<>> missingSet_;
    std::set<std::string, std::less<>> rejected_;
};

}  // namespace engine
