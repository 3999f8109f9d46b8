#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string tag;
    std::string message;
};

// A small process-wide log. Lines are kept in memory (the newest `capacity()` of them) so tests
// can read them, and optionally echoed to stderr. Safe to call from any thread.
class Log {
public:
    static void write(LogLevel level, std::string_view tag, std::string_view message);
    static void debug(std::string_view tag, std::string_view message) {
        write(LogLevel::Debug, tag, message);
    }
    static void info(std::string_view tag, std::string_view message) { write(LogLevel::Info, tag, message); }
    static void warning(std::string_view tag, std::string_view message) {
        write(LogLevel::Warning, tag, message);
    }
    static void error(std::string_view tag, std::string_view message) {
        write(LogLevel::Error, tag, message);
    }

    // A copy of the kept lines, oldest first.
    static std::vector<LogEntry> entries();
    // Lines kept under `tag` (every line when `tag` is empty).
    static std::size_t count(std::string_view tag = {});
    static void clear();

    // Echo each line at `minimum` or above to stderr (off by default): as "[W] tag: message", or
    // with a prefix as "<prefix>warning: tag: message" (a tool's name, e.g. "galley: ").
    static void setEcho(bool on, LogLevel minimum = LogLevel::Debug, std::string prefix = {});
    static bool echo();

    // How many lines are kept; older ones are dropped first. Default 10000.
    static void setCapacity(std::size_t lines);
    static std::size_t capacity();

    static const char* levelName(LogLevel level);
};

} // namespace engine
