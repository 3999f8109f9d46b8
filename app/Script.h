#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Types.h"
#include "engine/services/SettingsStore.h"

namespace engine::testkit {
class Driver;
}

namespace galley {

// A bad script line: its number (from 1) and what is wrong with it.
struct ScriptError {
    int line = 0;
    std::string message;
};

// One script line, read and checked: what to do and with what.
struct ScriptCommand {
    enum class Op {
        Wait,
        TapPoint,
        TapNode,
        Back,
        Background,
        Foreground,
        Restart,
        Clock,
        Seed,
        Bridge,
        Save,
        Dump,
        Screenshot
    };
    Op op = Op::Wait;
    int line = 0;
    // wait: seconds; clock: epoch seconds.
    double number = 0.0;
    // tap X Y: the design-space point.
    engine::Vec2 point;
    // tap KIND=VALUE #K: kind (image, label, caption, skeleton, tag), value and match (1 = the
    // first).
    std::string kind;
    std::string value;
    int match = 1;
    std::uint32_t seed = 0;
    // bridge: the entry point; save: the key; dump: what; screenshot: the file.
    std::string text;
    engine::SettingValue saved;
};

// A whole script: its commands, or every bad line when there is one.
struct Script {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;
};

// The longest wait a script may ask for: a day of game time (dates further on are set with clock).
inline constexpr double kLongestWait = 86400.0;

// What `dump` prints, by name.
inline constexpr std::string_view kDumpNames[] = {"scene",    "save",    "sounds", "bridge", "urls",
                                                  "director", "globals", "taps",   "texts"};
// "scene, save, ... or taps".
std::string DumpNames();

// Whether the bytes are well-formed UTF-8 text.
bool IsUtf8(std::string_view text);
// The text with every byte that is not part of a well-formed UTF-8 sequence written as \xHH.
std::string EscapeBytes(std::string_view text);
// The text as a JSON string ("..." with escapes), its bad bytes escaped first: safe for any bytes.
std::string QuoteText(std::string_view text);

// Reads and checks every line of a script before any of it runs. A line is checked on its own:
// what only the running game can tell (a tap on something not on screen) fails when it runs.
Script ReadScript(std::istream& in);
// One line: nothing for a blank or comment line, the command, or what is wrong with it.
std::variant<std::monostate, ScriptCommand, std::string> ParseScriptLine(std::string_view line);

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
// start of a line, or after a blank when not followed by a digit: "#2" picks the second match of
// a tap). Dumps print one JSON object on one line to `out`.
class ScriptRunner {
public:
    // `input` (kept, not owned) replaces the driver's own frames, touches and offscreen screenshots.
    ScriptRunner(engine::testkit::Driver& driver, std::ostream& out, ScriptInput* input = nullptr);

    // Reads and runs one line; nothing on success, else what is wrong with it.
    std::optional<std::string> runLine(std::string_view line);
    // Runs the commands in order until one fails, which it reports.
    std::optional<ScriptError> run(const std::vector<ScriptCommand>& commands);
    std::optional<std::string> execute(const ScriptCommand& command);

private:
    std::optional<std::string> tap(const ScriptCommand& command);
    std::optional<std::string> dump(const std::string& what);
    std::optional<std::string> wait(double seconds);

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
