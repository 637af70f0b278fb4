#include "engine/platform/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

bool fail(std::string* why, const std::string& what) {
    *why = what + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, std::string_view bytes) {
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

std::string temporaryPath(const std::string& path) { return path + ".tmp"; }

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* why) {
    std::string temporary = temporaryPath(path);
    ::unlink(temporary.c_str());  // removes a link itself, not what it points to
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(why, "cannot create " + temporary);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) fail(why, "cannot write " + temporary);
    if (::close(fd) != 0 && ok) ok = fail(why, "cannot close " + temporary);
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0)
        ok = fail(why, "cannot rename " + temporary + " to " + path);
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    std::string directory = std::filesystem::path(path).parent_path().string();
    int dirFd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // makes the rename durable; the data is already safe either way
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
