/*
 * Keeps the newest log entries in one process-wide queue and can echo them to stderr as they
 * arrive. Each method that touches this state holds the same mutex for its whole run, so echoed
 * lines and stored entries share one order, and readers get copies. The mutex is not recursive, so
 * code running under it must not call back into those methods.
 */
#include "engine/services/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> lines;
    std::size_t capacity = 10000;
    bool echo = false;
    LogLevel echoMinimum = LogLevel::Debug;
    std::string echoPrefix;
};

LogState& state() {
    // Built on first use, so logging from another file's static initialiser works whatever the
    // initialisation order.
    static LogState s;
    return s;
}

char levelLetter(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return 'D';
    case LogLevel::Info:
        return 'I';
    case LogLevel::Warning:
        return 'W';
    case LogLevel::Error:
        return 'E';
    }
    return '?';
}

} // namespace

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Levels compare in declaration order: a minimum of Warning lets Warning and Error through.
    // The echo does not depend on the capacity.
    if (s.echo && level >= s.echoMinimum) {
        // A string_view need not end in a null byte, so its length is passed along, as the int
        // that "%.*s" requires.
        const int tagLength = static_cast<int>(tag.size()), messageLength = static_cast<int>(message.size());
        if (s.echoPrefix.empty())
            std::fprintf(stderr, "[%c] %.*s: %.*s\n", levelLetter(level), tagLength, tag.data(),
                         messageLength, message.data());
        else {
            // A tool's lines stay one line each.
            std::string oneLine(message);
            std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
            std::fprintf(stderr, "%s%s: %.*s: %s\n", s.echoPrefix.c_str(), Log::levelName(level), tagLength,
                         tag.data(), oneLine.c_str());
        }
    }
    // This return also protects the loop below: at capacity 0 its condition would hold even for an
    // empty queue, and pop_front needs an element. Otherwise room is made first: with capacity 3
    // and 3 lines held, one is dropped before the new one goes in.
    if (s.capacity == 0) return;
    while (s.lines.size() >= s.capacity) s.lines.pop_front();
    s.lines.push_back(LogEntry{level, std::string(tag), std::string(message)});
}

std::vector<LogEntry> Log::entries() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::size_t Log::count(std::string_view tag) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (tag.empty()) return s.lines.size();
    std::size_t n = 0;
    for (const LogEntry& e : s.lines) n += e.tag == tag ? 1 : 0;
    return n;
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setEcho(bool on, LogLevel minimum, std::string prefix) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
    s.echoMinimum = minimum;
    s.echoPrefix = std::move(prefix);
}

bool Log::echo() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.echo;
}

void Log::setCapacity(std::size_t lines) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Takes effect at once: going from 5 held lines to a capacity of 2 drops the oldest 3.
    s.capacity = lines;
    while (s.lines.size() > s.capacity) s.lines.pop_front();
}

std::size_t Log::capacity() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.capacity;
}

// Takes no lock, which lets write call it while holding the mutex.
const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "unknown";
}

} // namespace engine
