#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine::testkit {
class Driver;
}

namespace galley {

// A bad script line: its number (from 1) and what is wrong with it.
struct ScriptError {
    int line = 0;
    std::string message;
};

// Plays a galley script against a booted driver. One command a line; "#" starts a comment (at the
// start of a line, or after a blank when not followed by a digit: "#2" after a blank picks the
// second match of a tap). Dumps print one JSON object on one line to `out`.
class ScriptRunner {
public:
    ScriptRunner(engine::testkit::Driver& driver, std::ostream& out);

    // Runs one line; nothing on success, else what is wrong with it.
    std::optional<std::string> runLine(std::string_view line);
    // Runs every line until the first bad one, which it reports.
    std::optional<ScriptError> run(std::istream& in);

private:
    std::optional<std::string> tap(std::string_view arguments);
    std::optional<std::string> save(std::string_view arguments);
    std::optional<std::string> dump(std::string_view what);

    engine::testkit::Driver& driver_;
    std::ostream& out_;
};

// The line without its comment (quotes respected); blanks around it trimmed.
std::string StripComment(std::string_view line);
// Epoch seconds of a local time written "YYYY-MM-DDTHH:MM:SS"; nothing when malformed.
std::optional<double> ParseLocalClock(std::string_view text);

// The script language and the command line, as `galley --help` prints them.
extern const char* const kScriptHelp;

} // namespace galley
