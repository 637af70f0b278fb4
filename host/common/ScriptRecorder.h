#pragma once

#include <sys/types.h>

#include <string>

#include "host/common/Script.h"

namespace host {

// Writes a session, as it goes, as a recording (see RecordingHeader): a script in the headless
// language that replays it. Each command is written with the number of frames that passed before
// it (a "frames N" line) and is on disk before the command runs, so a session that crashes on it
// still leaves the line that led there; idle frames are brought up to date once a second. A write
// that fails is reported once and ends the recording, not the session.
class ScriptRecorder {
public:
    // Frames of idle time between two updates of the file.
    static constexpr long kIdleFramesPerWrite = 60;

    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Creates (or empties) `path` and writes the header; false with `error` when it cannot.
    bool open(const std::string& path, const RecordingHeader& header, std::string& error);
    bool isOpen() const { return fd_ >= 0; }

    // `line` is carried out now, `frame` frames into the session, and steps `steps` frames.
    void command(long frame, const std::string& line, long steps);
    // `frame` frames have passed.
    void framesPassed(long frame);
    // Writes the idle frames up to `frame` and closes the file.
    void finish(long frame);

private:
    // Writes the idle frames up to `frame`, then `line` (none when empty).
    void writeTail(long frame, const std::string& line);
    void close();

    int fd_ = -1;
    std::string path_;
    long recordedFrames_ = 0;  // the frames that the commands in the file step
    long idleWritten_ = 0;     // the idle frames written after them
    off_t tailAt_ = 0;         // where the line of idle frames after the last command starts
};

}  // namespace host
