#pragma once

#include <functional>
#include <string>

#include "engine/platform/Plist.h"

namespace engine {

// The key-value settings store: an XML property list in the writable directory, read on first use
// and written only by flush(). A corrupt or unreadable file (or a folder, a pipe, a link to nothing
// at its name) is moved aside to "<file>.corrupt" with one warning, and the defaults are used. The
// first use also removes a temporary file that a save cut short left behind.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.plist";

    static UserDefault& shared();
    // Forgets the loaded state (and unflushed changes) and the write listener; the next use reads
    // the file again.
    static void reset();

    // Called after every flush() that wrote the file: for a host whose writable directory is
    // only a copy that it must persist itself (the browser's). Null: none.
    using WriteListener = std::function<void()>;
    void setWriteListener(WriteListener listener) { writeListener_ = std::move(listener); }

    // A stored value of another type counts as absent and gives the default.
    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0);
    std::string getString(const std::string& key, const std::string& fallback = {});

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    // Writes the file (atomically: a freshly created temporary file, never one found in its
    // place or behind a link, fsync, rename, fsync of the directory) when anything changed since
    // it was read or last written; false when writing failed.
    bool flush();

    // Every stored key and value, as a dictionary.
    const PlistValue& entries();
    // The file's path (in the writable directory at the time of first use).
    std::string filePath();

private:
    void load();
    void set(const std::string& key, PlistValue value);

    bool loaded_ = false;
    bool dirty_ = false;
    std::string path_;
    PlistValue values_ = PlistValue::dictionary();
    WriteListener writeListener_;
};

}  // namespace engine
