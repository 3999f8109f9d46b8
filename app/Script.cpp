#include "app/Script.h"

#include "app/Screenshot.h"

#include "engine/services/RandomGenerator.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"
#include "engine/testkit/Driver.h"
#include "engine/testkit/NodeQuery.h"
#include "engine/testkit/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <type_traits>
#include <vector>

namespace galley {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word (up to a blank); the rest is trimmed.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view s) {
    s = Trim(s);
    std::size_t end = 0;
    while (end < s.size() && !IsBlank(s[end])) ++end;
    return {s.substr(0, end), Trim(s.substr(end))};
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    for (auto [word, rest] = FirstWord(s); !word.empty(); std::tie(word, rest) = FirstWord(rest))
        words.push_back(word);
    return words;
}

template <class T> std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A "quoted string" with \" and \\ escapes, the whole of `text`; nothing otherwise.
std::optional<std::string> ParseQuoted(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 2 >= text.size()) return std::nullopt; // a lone backslash before the closing quote
            c = text[++i];
            if (c == 'n')
                c = '\n';
            else if (c != '"' && c != '\\')
                return std::nullopt;
        } else if (c == '"') {
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

std::string Quote(std::string_view s) {
    return nlohmann::json(std::string(s)).dump();
}

} // namespace

std::string StripComment(std::string_view line) {
    line = Trim(line);
    if (!line.empty() && line.front() == '#') return {};
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#' && i > 0 && IsBlank(line[i - 1]) &&
                   !(i + 1 < line.size() && IsDigit(line[i + 1]))) {
            return std::string(Trim(line.substr(0, i)));
        }
    }
    return std::string(line);
}

std::optional<double> ParseLocalClock(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    text = Trim(text);
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto field = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        for (std::size_t i = at; i < at + length; ++i) {
            if (!IsDigit(text[i])) return std::nullopt;
        }
        return ParseInteger<int>(text.substr(at, length));
    };
    const auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const auto hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < 1970 || *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
        *second > 59)
        return std::nullopt;
    // A day past the month's end (2024-02-30) is refused rather than rolled over.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    const int days = *month == 2 && !leap ? 28 : kDays[*month - 1];
    if (*day > days) return std::nullopt;
    return engine::testkit::Driver::epochOfLocal(*year, *month, *day, *hour, *minute, *second);
}

namespace {

// "tap X Y": the point, or nothing when the two words are not both numbers.
std::optional<engine::Vec2> TapPoint(std::string_view x, std::string_view y) {
    const std::optional<double> px = ParseNumber(x), py = ParseNumber(y);
    if (!px || !py) return std::nullopt;
    return engine::Vec2(static_cast<float>(*px), static_cast<float>(*py));
}

bool OnScreen(const engine::Vec2& p) {
    return p.x >= 0 && p.x <= engine::kDesignWidth && p.y >= 0 && p.y <= engine::kDesignHeight;
}

// "tap KIND=VALUE [#K]": "NAME#2" and "NAME #2" alike; a quoted value may hold "#" and blanks.
std::optional<std::string> ParseTapSelector(std::string_view arguments, ScriptCommand& command) {
    const std::string_view selector = Trim(arguments);
    const std::size_t equals = selector.find('=');
    if (equals == std::string_view::npos)
        return "tap needs X Y or image=NAME, label=TEXT, skeleton=NAME or tag=N, got " + Quote(arguments);
    const std::string_view kind = Trim(selector.substr(0, equals));
    std::string_view rest = Trim(selector.substr(equals + 1));
    std::string_view matchText;
    std::string value;
    if (!rest.empty() && rest.front() == '"') {
        std::size_t close = 1;
        while (close < rest.size() && rest[close] != '"') close += rest[close] == '\\' ? 2 : 1;
        if (close >= rest.size()) return "bad quoted text " + std::string(rest);
        std::optional<std::string> quoted = ParseQuoted(rest.substr(0, close + 1));
        if (!quoted) return "bad quoted text " + std::string(rest.substr(0, close + 1));
        value = std::move(*quoted);
        matchText = Trim(rest.substr(close + 1));
    } else {
        if (const std::size_t hash = rest.rfind('#'); hash != std::string_view::npos) {
            const std::string_view digits = Trim(rest.substr(hash + 1));
            if (!digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit)) {
                matchText = rest.substr(hash);
                rest = Trim(rest.substr(0, hash));
            }
        }
        value = std::string(rest);
    }
    if (!matchText.empty()) {
        const std::optional<int> k =
            matchText.front() == '#' ? ParseInteger<int>(Trim(matchText.substr(1))) : std::nullopt;
        if (!k) return "after the value a tap takes only #K (the K-th match), got " + Quote(matchText);
        if (*k < 1) return std::string("a match number counts from #1");
        command.match = *k;
    }
    if (kind != "image" && kind != "label" && kind != "skeleton" && kind != "tag")
        return "tap knows image=, label=, skeleton= and tag=, not " + Quote(kind) + "=";
    if (value.empty()) return "tap " + std::string(kind) + "= needs a value";
    if (kind == "tag" && !ParseInteger<int>(value)) return "tag needs a whole number, got " + Quote(value);
    command.op = ScriptCommand::Op::TapNode;
    command.kind = std::string(kind);
    command.value = std::move(value);
    return std::nullopt;
}

std::optional<std::string> ParseSave(std::string_view arguments, ScriptCommand& command) {
    const auto [key, value] = FirstWord(arguments);
    if (key.empty() || value.empty())
        return std::string("save needs KEY VALUE (an integer, true/false or \"text\")");
    command.text = std::string(key);
    if (value == "true" || value == "false") {
        command.saved = value == "true";
    } else if (const std::optional<int> number = ParseInteger<int>(value)) {
        command.saved = *number;
    } else if (std::optional<std::string> text = ParseQuoted(value)) {
        command.saved = std::move(*text);
    } else {
        return "save takes an integer, true/false or \"text\", got " + std::string(value);
    }
    return std::nullopt;
}

// What each dump prints, by name.
using DumpFunction = nlohmann::json (*)(engine::testkit::Driver&);
struct DumpEntry {
    std::string_view name;
    DumpFunction dump;
};
constexpr DumpEntry kDumps[] = {
    {"scene",
     [](engine::testkit::Driver& d) {
         nlohmann::json out = d.dumpScene();
         return out.is_null() ? nlohmann::json::object() : out;
     }},
    {"save", [](engine::testkit::Driver& d) { return d.dumpSave(); }},
    {"sounds",
     [](engine::testkit::Driver& d) {
         return nlohmann::json{{"sounds", d.dumpSounds()}};
     }},
    {"bridge",
     [](engine::testkit::Driver& d) {
         return nlohmann::json{{"bridge", d.dumpBridge()}};
     }},
    {"urls",
     [](engine::testkit::Driver& d) {
         return nlohmann::json{{"urls", d.dumpUrls()}};
     }},
    {"director", [](engine::testkit::Driver& d) { return d.dumpDirector(); }},
    {"globals", [](engine::testkit::Driver& d) { return d.dumpGlobals(); }},
    {"texts",
     [](engine::testkit::Driver&) {
         nlohmann::json out = nlohmann::json::parse(DrawnTexts(), nullptr, false);
         return out.is_object() ? out : nlohmann::json::object();
     }},
};

const DumpEntry* FindDump(std::string_view name) {
    for (const DumpEntry& entry : kDumps)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Commands that take no arguments, by name.
constexpr std::pair<std::string_view, ScriptCommand::Op> kBareCommands[] = {
    {"back", ScriptCommand::Op::Back},
    {"background", ScriptCommand::Op::Background},
    {"foreground", ScriptCommand::Op::Foreground},
    {"restart", ScriptCommand::Op::Restart},
};

} // namespace

std::variant<std::monostate, ScriptCommand, std::string> ParseScriptLine(std::string_view raw) {
    const std::string line = StripComment(raw);
    if (line.empty()) return std::monostate{};
    const auto [command, rest] = FirstWord(line);
    ScriptCommand c;

    for (const auto& [name, op] : kBareCommands) {
        if (command != name) continue;
        if (!rest.empty()) return std::string(command) + " takes no arguments";
        c.op = op;
        return c;
    }
    if (command == "wait") {
        const std::optional<double> seconds = ParseNumber(rest);
        if (!seconds || *seconds < 0) return "wait needs a number of seconds (0 or more), got " + Quote(rest);
        c.op = ScriptCommand::Op::Wait;
        c.number = *seconds;
        return c;
    }
    if (command == "tap") {
        const std::vector<std::string_view> words = Words(rest);
        if (const auto point = words.size() == 2 ? TapPoint(words[0], words[1]) : std::nullopt) {
            if (!OnScreen(*point))
                return "tap " + std::string(words[0]) + " " + std::string(words[1]) +
                       " is off the screen (0..1024 x 0..768)";
            c.op = ScriptCommand::Op::TapPoint;
            c.point = *point;
            return c;
        }
        if (std::optional<std::string> error = ParseTapSelector(rest, c)) return *error;
        return c;
    }
    if (command == "clock") {
        const std::optional<double> epoch = ParseLocalClock(rest);
        if (!epoch) return "clock needs a local time YYYY-MM-DDTHH:MM:SS, got " + Quote(rest);
        c.op = ScriptCommand::Op::Clock;
        c.number = *epoch;
        return c;
    }
    if (command == "seed") {
        const std::optional<std::uint32_t> seed = ParseInteger<std::uint32_t>(rest);
        if (!seed) return "seed needs a whole number 0..4294967295, got " + Quote(rest);
        c.op = ScriptCommand::Op::Seed;
        c.seed = *seed;
        return c;
    }
    if (command == "bridge") {
        if (rest.empty() || Words(rest).size() != 1)
            return std::string("bridge needs one of purchase-completed, reward-completed, reward-closed");
        if (!engine::testkit::Registry::nativeEntryPoint(rest))
            return "no native entry point named " + Quote(rest);
        c.op = ScriptCommand::Op::Bridge;
        c.text = std::string(rest);
        return c;
    }
    if (command == "save") {
        c.op = ScriptCommand::Op::Save;
        if (std::optional<std::string> error = ParseSave(rest, c)) return *error;
        return c;
    }
    if (command == "dump") {
        if (!FindDump(rest))
            return "dump needs one of scene, save, sounds, bridge, urls, director, globals, texts, got " +
                   Quote(rest);
        c.op = ScriptCommand::Op::Dump;
        c.text = std::string(rest);
        return c;
    }
    if (command == "screenshot") {
        if (rest.empty()) return std::string("screenshot needs a file name");
        c.op = ScriptCommand::Op::Screenshot;
        c.text = std::string(rest);
        return c;
    }
    return "unknown command " + Quote(command);
}

Script ReadScript(std::istream& in) {
    Script script;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto parsed = ParseScriptLine(line);
        if (auto* command = std::get_if<ScriptCommand>(&parsed)) {
            command->line = number;
            script.commands.push_back(std::move(*command));
        } else if (auto* error = std::get_if<std::string>(&parsed)) {
            script.errors.push_back(ScriptError{number, std::move(*error)});
        }
    }
    if (in.bad()) script.errors.push_back(ScriptError{number + 1, "the script could not be read to its end"});
    return script;
}

ScriptRunner::ScriptRunner(engine::testkit::Driver& driver, std::ostream& out, ScriptInput* input)
    : driver_(driver), out_(out), input_(input) {}

std::optional<ScriptError> ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        if (std::optional<std::string> error = execute(command)) return ScriptError{command.line, *error};
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::runLine(std::string_view line) {
    auto parsed = ParseScriptLine(line);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    if (auto* command = std::get_if<ScriptCommand>(&parsed)) return execute(*command);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::execute(const ScriptCommand& c) {
    using Op = ScriptCommand::Op;
    switch (c.op) {
    case Op::Wait:
        if (input_)
            input_->advance(c.number);
        else
            driver_.advance(c.number);
        return std::nullopt;
    case Op::TapPoint:
        if (input_)
            input_->tap(c.point);
        else
            driver_.tap(c.point);
        return std::nullopt;
    case Op::TapNode:
        return tap(c);
    case Op::Back:
        if (input_)
            input_->back();
        else
            driver_.back();
        return std::nullopt;
    case Op::Background:
        driver_.background();
        return std::nullopt;
    case Op::Foreground:
        driver_.foreground();
        return std::nullopt;
    case Op::Restart:
        if (!driver_.killAndRestart()) return std::string("the game did not launch again");
        return std::nullopt;
    case Op::Clock:
        engine::WallClock::getInstance().setNow(c.number);
        return std::nullopt;
    case Op::Seed:
        engine::RandomGenerator::getInstance().seed(c.seed);
        return std::nullopt;
    case Op::Bridge:
        if (!driver_.fireNative(c.text)) return "no native entry point named " + Quote(c.text);
        return std::nullopt;
    case Op::Save: {
        engine::SettingsStore& store = engine::SettingsStore::getInstance();
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>)
                    store.setBoolForKey(c.text, value);
                else if constexpr (std::is_same_v<T, int>)
                    store.setIntegerForKey(c.text, value);
                else
                    store.setStringForKey(c.text, value);
            },
            c.saved);
        if (!store.flush()) return "could not write the saved progress to " + store.filePath();
        return std::nullopt;
    }
    case Op::Dump:
        return dump(c.text);
    case Op::Screenshot:
        if (input_) return input_->screenshot(c.text);
        if (!SaveScreenshot(c.text)) return "cannot write the screenshot " + c.text;
        return std::nullopt;
    }
    return std::string("unknown command");
}

std::optional<std::string> ScriptRunner::tap(const ScriptCommand& c) {
    namespace testkit = engine::testkit;
    testkit::NodePredicate shows;
    if (c.kind == "image")
        shows = testkit::byImage(c.value);
    else if (c.kind == "label")
        shows = testkit::byText(c.value);
    else if (c.kind == "skeleton")
        shows = testkit::bySkeleton(c.value);
    else
        shows = testkit::byTag(ParseInteger<int>(c.value).value_or(0));
    // A node whose box is empty cannot be touched: only the others count.
    const auto touchable = [&shows](const engine::Node& node) {
        if (!shows(node)) return false;
        const engine::Rect box = testkit::worldBox(node);
        return box.size.width > 0.0f && box.size.height > 0.0f;
    };
    const std::string what = c.kind + "=" + c.value + (c.match > 1 ? " #" + std::to_string(c.match) : "");
    engine::Node* node = driver_.find(touchable, c.match - 1);
    if (!node) {
        const std::size_t empty = driver_.findAll(shows).size() - driver_.findAll(touchable).size();
        return "nothing on screen matches " + what +
               (empty > 0 ? " (" + std::to_string(empty) + " with an empty box not counted)" : std::string());
    }
    const engine::Vec2 centre = testkit::worldCentre(*node);
    if (!OnScreen(centre)) {
        std::ostringstream at;
        at << what << " is off the screen, at " << centre.x << " " << centre.y;
        return at.str();
    }
    if (input_)
        input_->tap(centre);
    else
        driver_.tap(centre);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::dump(const std::string& what) {
    const DumpEntry* entry = FindDump(what);
    if (!entry)
        return "dump needs one of scene, save, sounds, bridge, urls, director, globals, texts, got " +
               Quote(what);
    out_ << entry->dump(driver_).dump() << '\n';
    out_.flush();
    return std::nullopt;
}

const char* const kScriptHelp =
    R"(usage: galley [--assets DIR] [--data DIR] [--save-dir DIR] [--seconds N] [--screenshot OUT.png]
              [--script FILE [--unpaced]] [--verbose]
       galley --headless --script FILE [options]
       galley --help

Sizes: the game lays itself out in a design space of 1024 x 768 (x right, y up), the space every
script command speaks in. Without --headless it plays in a window that opens at 1280 x 768 pixels
(or the largest 5:3 size the display holds) and can be resized. With --headless there is no
window: the frame is --frame-width pixels wide (default 1280) and 0.6 of that high, and screenshots
are saved at the frame's size. Window and screenshot stretch the design space exactly over a 5:3
screen area, as a wide phone shows the game's wide layout (centred, black bars beside or above it
when the frame has another shape), and at the same size show the same pixels. F1 in the window hides and shows the placeholders' captions.

Without --headless: mouse = touch, Escape or Backspace = the back key; ads and purchases answer
like a store's test mode. Without a display it says so and exits 2. With --script the script
plays in the window first, as a player would: taps and the back key are mouse and key events sent
into the window, each 'wait' frame is drawn, 'screenshot' saves what the window shows; then the
window closes (or runs on for --seconds N). With --headless it runs without a window through the
game driver, plays a script and exits 0; the Java side there records every call the game makes
and answers none ('bridge' lines deliver the callbacks).

Before anything runs galley checks the command line, the whole script, the data folder and the
save folder. Exit status: 0 done; 1 a bad script line (every one is listed as FILE:LINE: message,
and nothing has run) or one that failed while running; 2 a bad command line, a missing or bad
data file, a script that cannot be read, or a save folder that cannot be written. The engine's
warnings and errors are printed to standard error as "galley: warning: ..." lines.

options:
  --headless            run without a window, from a script
  --assets DIR          folder with real PNG images, fonts and sounds (default: none; images are
                        drawn as named placeholder boxes of their catalogued size)
  --data DIR            the game's data folder (asset catalogue, order files); default: the one
                        installed beside galley (../share/galley/data) or the build tree's
  --screenshot OUT.png  after the script (or when the window closes) save the frame as a PNG;
                        works without a display
  --seconds N           window: close it after N seconds
  --script FILE         the script to play; "-" reads it from standard input (window
                        mode too)
  --unpaced             window: the script's waits draw their frames as fast as they can, not
                        at the display's rate, and show the last frame of each (for tests;
                        headless waits are never paced)
  --save-dir DIR        where the saved progress lives; created when missing (default: headless
                        a new temporary folder, removed at exit; window $XDG_DATA_HOME/galley)
  --seed N              seed of the game's random generator (default 5489)
  --clock YYYY-MM-DDTHH:MM:SS
                        headless: local wall-clock time at start (default: now)
  --frame-width PX      headless: the frame's width in pixels (default 1280); refused with a
                        window, whose size is set by hand
  --verbose             print every engine log line to standard error, not only warnings
  --help                this text

script (one command a line; # starts a comment, at the start of a line or after a blank):
  wait SECONDS          advance virtual time in frames of 1/60 s
  tap X Y               a touch that begins and ends at a design-space point (0..1024, 0..768);
                        a point off the screen is an error
  tap image=NAME        tap the centre of the world box of the first node showing the image;
  tap label=TEXT          likewise for a label's text (the rest of the line, or "quoted" when it
  tap skeleton=NAME       holds a #), a skeleton's base name or a node's tag. Only nodes with a
  tap tag=N               non-empty box count; add #K (NAME#K or NAME #K) for the K-th of them in
                        drawing order (#1 is the first). Fails when nothing matches or the
                        node's centre is off the screen.
  back                  the back key
  background            send the game to the background
  foreground            bring it back
  restart               kill the game and launch it again on the same save folder
  clock YYYY-MM-DDTHH:MM:SS
                        set the local wall clock (in the skipped hour of a change to summer
                        time: that time plus the hour skipped; in the repeated hour: the first)
  seed N                reseed the random generator
  bridge purchase-completed | reward-completed | reward-closed
                        the Java side calls that native entry point
  save KEY VALUE        store an integer, true/false or "string" in the saved progress and flush
  dump scene            the running scene's tree: per node type (class name), image or text,
                        position, world box, scale, opacity, visible, tag, z, children
  dump save             the whole saved progress, by key
  dump sounds           {"sounds": [...]} audio calls since the previous dump sounds
  dump bridge           {"bridge": [...]} Java calls since the previous dump bridge
  dump urls             {"urls": [...]} links opened since the previous dump urls
  dump director         the scene stack, the transitions since the previous dump director,
                        the running scene, frame and time
  dump globals          every game-state global by its name
  dump texts            the texts the frame on screen shows, drawn as for a screenshot: each
                        text or placeholder caption with its pixel box, whether it is hidden
                        under something or cut, and "faults": texts that overlap or are cut
  screenshot OUT.png    save the frame on screen now as a PNG (no display needed)
Each dump prints one JSON object on one line to standard output.

example:
  galley
  galley --headless --script tools/scripts/first-run.galley --screenshot build/loading.png
  printf 'wait 5\ndump director\n' | galley --headless --script -
)";

} // namespace galley
