/*
 * Replaces a file in one step by filling a temporary sibling and renaming it over the target. The
 * byte overload wraps its data in a writer and hands it to the callback overload, which does all
 * the file work. Errors travel through `errno` into `why`, so the reason is taken before any
 * cleanup call can change it.
 */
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

}  // namespace

std::string temporaryPath(const std::string& path) { return path + ".tmp"; }

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* why) {
    return writeFileAtomically(
        path,
        [bytes](std::FILE* file, std::string*) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        },
        why);
}

bool writeFileAtomically(const std::string& path, const FileWriter& write, std::string* why) {
    std::string temporary = temporaryPath(path);
    ::unlink(temporary.c_str());  // removes a link itself, not what it points to
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(why, "cannot create " + temporary);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // The reason is built before close and unlink, either of which may overwrite errno.
        fail(why, "cannot write " + temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // Text left over from the caller would otherwise pass for the writer's own reason below.
    why->clear();
    // The order matters: fflush hands the stream's buffer to the kernel, and only then can fsync
    // push it to disk.
    bool ok = write(file, why) && std::fflush(file) == 0 && ::fsync(fd) == 0;
    if (!ok && why->empty()) fail(why, "cannot write " + temporary);
    // The stream is closed even after a failure, which also closes `fd`; the first reason is kept.
    if (std::fclose(file) != 0 && ok) ok = fail(why, "cannot close " + temporary);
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
