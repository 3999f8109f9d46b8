#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Types.h"

namespace engine::testkit {
class Driver;
}

namespace galley {

// A bad script line: its number (from 1) and what is wrong with it.
struct ScriptError {
    int line = 0;
    std::string message;
};

// Where a script's time, touches, back key and screenshots go. By default (no input given to the
// runner) the driver runs the frames and screenshots are rendered offscreen; the window mode sends
// them through the real window instead.
class ScriptInput {
public:
    virtual ~ScriptInput() = default;
    virtual void advance(double seconds) = 0;
    // A touch that begins and ends at a design-space point.
    virtual void tap(const engine::Vec2& designPoint) = 0;
    virtual void back() = 0;
    // Nothing on success, else what went wrong.
    virtual std::optional<std::string> screenshot(const std::string& path) = 0;
};

// Plays a galley script against a booted driver. One command a line; "#" starts a comment (at the
// start of a line, or after a blank when not followed by a digit: "#2" after a blank picks the
// second match of a tap). Dumps print one JSON object on one line to `out`.
class ScriptRunner {
public:
    // `input` (kept, not owned) replaces the driver's own frames, touches and offscreen screenshots.
    ScriptRunner(engine::testkit::Driver& driver, std::ostream& out, ScriptInput* input = nullptr);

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
    ScriptInput* input_;
};

// The line without its comment (quotes respected); blanks around it trimmed.
std::string StripComment(std::string_view line);
// Epoch seconds of a local time written "YYYY-MM-DDTHH:MM:SS"; nothing when malformed.
std::optional<double> ParseLocalClock(std::string_view text);

// The script language and the command line, as `galley --help` prints them.
extern const char* const kScriptHelp;

} // namespace galley
