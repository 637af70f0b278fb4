/*
 * Holds the settings in memory as one plist dictionary and copies them from and to a file. Reads
 * and writes alike first go through load(), which does its work once per loaded state. The typed
 * setters all end in set(), which marks the store dirty, and flush() writes the whole dictionary
 * only when that mark is set.
 */
#include "engine/platform/UserDefault.h"

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace fs = std::filesystem;

UserDefault& UserDefault::shared() {
    static UserDefault instance;
    return instance;
}

void UserDefault::reset() { shared() = UserDefault(); }

void UserDefault::load() {
    if (loaded_) return;
    // Set before the read, so a file that fails to parse is not tried again: later calls work on
    // the empty dictionary.
    loaded_ = true;
    path_ = FileUtils::shared().writableFilePath(kFileName);
    ::unlink(temporaryPath(path_).c_str());  // a save cut short (the process killed) left it
    // Whatever is at the name counts, a link to nothing or to itself too: only a name that holds
    // nothing at all is a first start.
    std::error_code error;
    if (fs::symlink_status(path_, error).type() == fs::file_type::not_found) return;
    std::string why;
    std::optional<PlistValue> stored = parsePlistFile(path_, PlistRoot::Dictionary, &why);
    if (stored) {
        values_ = std::move(*stored);
        return;
    }
    std::string aside = path_ + ".corrupt";
    // A file already at the ".corrupt" name is replaced. Success clears `error`, so nothing left
    // by symlink_status reaches the test below.
    fs::rename(path_, aside, error);
    std::string outcome = error ? "could not move it aside (" + error.message() + ")"
                                : "moved aside to \"" + aside + "\"";
    Log::warning("corrupt settings file \"%s\" (%s): %s, using defaults", path_.c_str(),
                 why.c_str(), outcome.c_str());
}

bool UserDefault::getBool(const std::string& key, bool fallback) {
    load();
    return values_[key].asBool(fallback);
}

int UserDefault::getInt(const std::string& key, int fallback) {
    load();
    // Checked at 64 bits before narrowing: a stored 3000000000 gives the fallback, not a wrapped
    // negative number.
    int64_t value = values_[key].asInt(fallback);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(value);
}

float UserDefault::getFloat(const std::string& key, float fallback) {
    load();
    return static_cast<float>(values_[key].asReal(fallback));
}

std::string UserDefault::getString(const std::string& key, const std::string& fallback) {
    load();
    return values_[key].asString(fallback);
}

void UserDefault::set(const std::string& key, PlistValue value) {
    load();
    // An equal value leaves dirty_ alone, sparing the next flush() a write.
    if (values_[key] == value) return;
    values_.set(key, std::move(value));
    dirty_ = true;
}

void UserDefault::setBool(const std::string& key, bool value) { set(key, PlistValue(value)); }
void UserDefault::setInt(const std::string& key, int value) { set(key, PlistValue(value)); }
void UserDefault::setFloat(const std::string& key, float value) {
    set(key, PlistValue(static_cast<double>(value)));
}
void UserDefault::setString(const std::string& key, const std::string& value) {
    set(key, PlistValue(value));
}

bool UserDefault::flush() {
    load();
    if (!dirty_) return true;
    std::error_code error;
    // A failure here goes unchecked because the write below then fails and reports it.
    fs::create_directories(fs::path(path_).parent_path(), error);  // it may have been removed
    std::string why;
    if (!writeFileAtomically(path_, toPlistXml(values_), &why)) {
        Log::warning("cannot save the settings file \"%s\": %s", path_.c_str(), why.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed save is retried by the next flush(), and
    // before the listener runs, so a flush() made inside it returns at once.
    dirty_ = false;
    if (writeListener_) writeListener_();
    return true;
}

// The reference is to the live dictionary: later setters and reset() change what it shows.
const PlistValue& UserDefault::entries() {
    load();
    return values_;
}

std::string UserDefault::filePath() {
    load();
    return path_;
}

}  // namespace engine
