#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning };

struct LogLine {
    LogLevel level;
    std::string tag;  // empty for untagged lines
    std::string text;
};

// The debug log. Every line is kept in memory (so tests and the headless dump can read what the
// game wrote; a long session keeps at least its last 20 000) and, unless echo is switched off,
// written to stderr: every line, or from a given level up.
class Log {
public:
    static void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void tagged(const char* tag, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));

    static const std::vector<LogLine>& lines();
    static size_t droppedLines();  // the oldest lines a long session no longer keeps
    static bool contains(const std::string& text);  // any line whose text contains `text`
    static void clear();
    static void setEcho(bool echo);
    // The lowest level that echo writes (Debug at the start: every line).
    static void setEchoLevel(LogLevel lowest);
};

}  // namespace engine
