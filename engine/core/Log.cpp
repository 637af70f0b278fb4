/*
 * Formats each message once and sends the result two ways: to stderr, if echo and its level allow,
 * and to an in-memory record that the queries read. The logging calls differ only in level and tag
 * and meet in append(). Settings and record live in one static state.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/RecentEntries.h"

namespace engine {
namespace {

struct LogState {
    // A long session's oldest lines are dropped from memory (not from stderr).
    RecentEntries<LogLine> lines;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Debug;
};

LogState& state() {
    static LogState s;
    return s;
}

void append(LogLevel level, const char* tag, const char* format, va_list args) {
    // A longer message is cut to 2047 characters plus the terminator, on stderr and in memory
    // alike.
    char buffer[2048];
    vsnprintf(buffer, sizeof buffer, format, args);
    LogState& s = state();
    if (s.echo && level >= s.echoLevel) {
        const char* prefix = level == LogLevel::Warning ? "warning: " : "";
        if (tag && *tag)
            fprintf(stderr, "%s[%s] %s\n", prefix, tag, buffer);
        else
            fprintf(stderr, "%s%s\n", prefix, buffer);
    }
    // Runs even when echo skipped the line. A null tag becomes "", since a std::string must not be
    // built from null.
    s.lines.push_back({level, tag ? tag : "", buffer});
}

}  // namespace

void Log::debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    append(LogLevel::Debug, nullptr, format, args);
    va_end(args);
}

void Log::tagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    append(LogLevel::Debug, tag, format, args);
    va_end(args);
}

void Log::warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    append(LogLevel::Warning, nullptr, format, args);
    va_end(args);
}

// This is the live record: a later log call may reallocate it or drop its front, so don't log
// while iterating.
const std::vector<LogLine>& Log::lines() { return state().lines.entries(); }
size_t Log::droppedLines() { return state().lines.dropped(); }

bool Log::contains(const std::string& text) {
    for (const LogLine& line : state().lines.entries())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::clear() { state().lines.clear(); }

void Log::setEcho(bool echo) { state().echo = echo; }

void Log::setEchoLevel(LogLevel lowest) { state().echoLevel = lowest; }

}  // namespace engine
