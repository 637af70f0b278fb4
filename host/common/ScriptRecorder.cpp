/*
 * Keeps a replay script on disk that grows with the session. open() truncates the file and writes
 * the header, command() settles the idle frames and adds its line, framesPassed() refreshes the
 * idle count at intervals, and finish() brings it up to date and closes. They share one picture of
 * the file: the bytes before tailAt_ are final, and what follows is idle text that the next
 * writeTail() overwrites. Without an open file, these calls after open() do nothing.
 */
#include "host/common/ScriptRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace host {
namespace {

bool writeAll(int fd, const std::string& text, off_t at) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, at + off_t(done));
        // A signal that interrupts the write costs nothing: the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Idle frames as "frames N" lines, an hour at most each.
std::string idleLines(long idle) {
    std::string text;
    for (; idle > 0; idle -= kMaxFramesPerCommand)
        text += "frames " + std::to_string(std::min(idle, kMaxFramesPerCommand)) + "\n";
    return text;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() { close(); }

bool ScriptRecorder::open(const std::string& path, const RecordingHeader& header,
                          std::string& error) {
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    std::string text = recordingHeaderText(header);
    if (!writeAll(fd_, text, 0)) {
        error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        close();
        return false;
    }
    recordedFrames_ = 0;
    idleWritten_ = 0;
    tailAt_ = off_t(text.size());
    return true;
}

void ScriptRecorder::command(long frame, const std::string& line, long steps) {
    if (!isOpen()) return;
    writeTail(frame, line);
    // A command at frame 120 that steps 1 leaves 121 here, so its own frame is not counted as
    // idle.
    recordedFrames_ = frame + steps;
    idleWritten_ = 0;
}

void ScriptRecorder::framesPassed(long frame) {
    // With recordedFrames_ at 121, the first update comes at frame 181 and the next at 241.
    if (isOpen() && frame - recordedFrames_ >= idleWritten_ + kIdleFramesPerWrite)
        writeTail(frame, {});
}

void ScriptRecorder::finish(long frame) {
    if (isOpen() && frame > recordedFrames_ + idleWritten_) writeTail(frame, {});
    close();
}

void ScriptRecorder::writeTail(long frame, const std::string& line) {
    // The idle frames since the last command are one line, rewritten in place as they grow:
    // the file only ever gets longer, and it always ends with a whole line.
    long idle = frame - recordedFrames_;
    std::string text = idleLines(idle);
    off_t at = tailAt_;
    if (!line.empty()) {
        text += line + "\n";
        // Only a command moves the tail; after idle text alone it stays, so the next write covers
        // the same place.
        tailAt_ += off_t(text.size());
    }
    idleWritten_ = idle;
    if (!writeAll(fd_, text, at) || ::ftruncate(fd_, at + off_t(text.size())) != 0) {
        engine::Log::warning("recording \"%s\" stopped: cannot write it (%s)", path_.c_str(),
                             std::strerror(errno));
        close();
    }
}

void ScriptRecorder::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace host
