/*
 * Resolves content names against an ordered directory list, reads files whole and provides the
 * directory for written files. A lookup first passes the name check, then probes the directories
 * in order; `locate` adds the bookkeeping of misses, and `readBytes` builds on it. The sets of
 * missing and rejected names live in the shared instance and keep each warning to one line per
 * name until they are cleared.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string defaultWritablePath() {
    // A variable that is set but empty counts as unset.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return (fs::path(data) / "plumora").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "plumora").string();
    return "plumora-data";
}

// Compares whole components, so "a/../b" is caught while "a..b" passes. The disk is not consulted.
bool hasParentComponent(const std::string& name) {
    for (const fs::path& part : fs::path(name))
        if (part == "..") return true;
    return false;
}

// The error_code overload does not throw; a path that cannot be examined simply counts as no file.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // reused.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Returns nullopt so that a caller can report and return in one statement. An `error` of 0 means
// there is no system reason to append.
std::nullopt_t fail(std::string* why, const char* what, int error = 0) {
    if (why) *why = error ? std::string(what) + ": " + std::strerror(error) : std::string(what);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, std::string* why) {
    // Not blocking: opening a pipe would otherwise wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return fail(why, "cannot open file", errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(why, "cannot read file", errno);
    if (S_ISDIR(info.st_mode)) return fail(why, "a folder, not a file");
    if (!S_ISREG(info.st_mode)) return fail(why, "not a regular file");

    // The size is only a hint: the file may change while it is read.
    constexpr off_t kMaxReserve = off_t{64} << 20;
    std::vector<uint8_t> bytes;
    // Clamped so that a huge reported size cannot demand the memory up front: a 200 MiB file
    // reserves 64 MiB and the vector grows from there.
    bytes.reserve(static_cast<size_t>(std::clamp<off_t>(info.st_size, 0, kMaxReserve)));
    uint8_t chunk[64 * 1024];
    for (;;) {
        ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(why, "cannot read file", errno);
        // Only a zero-byte read marks the end of the file, whatever size fstat reported.
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

// Assigns into the existing instance, so references obtained from `shared()` stay valid.
void FileUtils::reset() { shared() = FileUtils(); }

void FileUtils::setSearchPaths(std::vector<std::string> directories) {
    searchPaths_ = std::move(directories);
}

void FileUtils::addSearchPath(std::string directory) {
    searchPaths_.push_back(std::move(directory));
}

// Absolute names pass only from code, and are then not checked for ".."; relative names pass from
// either origin unless they contain "..". So "../a.png" is refused even when code asks for it.
bool FileUtils::allowed(const std::string& name, NameOrigin origin) {
    bool absolute = fs::path(name).is_absolute();
    if (absolute && origin == NameOrigin::Code) return true;
    if (!absolute && !hasParentComponent(name)) return true;
    // `insert` reports true only for a name not yet in the set, which limits the warning to the
    // first refusal.
    if (rejected_.insert(name).second)
        Log::warning("rejected file name \"%s\": it leaves the search path (search path: %s)",
                     name.c_str(), describeSearchPath().c_str());
    return false;
}

std::string FileUtils::fullPathFor(const std::string& name, NameOrigin origin) {
    if (name.empty() || !allowed(name, origin)) return {};
    // Only names from code get here absolute, since `allowed` has refused those from content. The
    // search path is not used for them.
    if (fs::path(name).is_absolute()) return isRegularFile(name) ? name : std::string();
    // The first match wins: with "a" and "b" both holding "x.png", the result is "a/x.png".
    // Folders and other non-regular entries are passed over.
    for (const std::string& directory : searchPaths_) {
        fs::path candidate = fs::path(directory) / name;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return {};
}

bool FileUtils::exists(const std::string& name, NameOrigin origin) {
    return !fullPathFor(name, origin).empty();
}

void FileUtils::recordMissing(const std::string& name, std::string_view kind, bool warn) {
    // The name alone is the key, so asking again under another `kind` neither lists nor warns
    // again.
    if (!missingSet_.insert(name).second) return;
    missing_.push_back(name);
    if (warn)
        Log::warning("missing %.*s \"%s\" (search path: %s)", static_cast<int>(kind.size()),
                     kind.data(), name.c_str(), describeSearchPath().c_str());
}

std::string FileUtils::locate(const std::string& name, std::string_view kind, NameOrigin origin) {
    // A rejected name counts as missing content, but its rejection was the one warning.
    bool rejected = !name.empty() && !allowed(name, origin);
    // An empty name is not a rejection: it resolves to nothing and is recorded with the ordinary
    // missing warning.
    std::string path = rejected ? std::string() : fullPathFor(name, origin);
    if (path.empty()) recordMissing(name, kind, !rejected);
    return path;
}

std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& name,
                                                         std::string_view kind, NameOrigin origin) {
    std::string path = locate(name, kind, origin);
    if (path.empty()) return std::nullopt;
    std::string why;
    // A file that was found but cannot be read is warned about on every attempt and is not added
    // to the missing list.
    std::optional<std::vector<uint8_t>> bytes = readWholeFile(path, &why);
    if (!bytes)
        Log::warning("unreadable %.*s \"%s\" (%s): %s", static_cast<int>(kind.size()), kind.data(),
                     name.c_str(), path.c_str(), why.c_str());
    return bytes;
}

// The list and its set are cleared together, or names would stay suppressed without being listed.
// Clearing the rejections lets those names warn again too.
void FileUtils::clearMissingFiles() {
    missing_.clear();
    missingSet_.clear();
    rejected_.clear();
}

std::string FileUtils::writablePath() {
    // The default is worked out on first use and then kept, so later changes to the environment
    // have no effect. Setting an empty path brings the default back.
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    std::error_code error;
    // Checked on each call, so a directory deleted meanwhile is created again. If creation fails
    // the path is still returned, and the caller's own write will report the error.
    if (!fs::is_directory(writablePath_, error)) {
        fs::create_directories(writablePath_, error);
        if (error)
            Log::warning("cannot create the writable directory \"%s\": %s", writablePath_.c_str(),
                         error.message().c_str());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(std::string directory) { writablePath_ = std::move(directory); }

std::string FileUtils::writableFilePath(const std::string& name) {
    return (fs::path(writablePath()) / name).string();
}

std::string FileUtils::describeSearchPath() const {
    if (searchPaths_.empty()) return "(empty)";
    std::string text;
    for (const std::string& directory : searchPaths_) {
        if (!text.empty()) text += ", ";
        text += directory;
    }
    return text;
}

}  // namespace engine
