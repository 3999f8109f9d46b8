#include "app/Script.h"

#include "app/Screenshot.h"

#include "engine/services/RandomGenerator.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"
#include "engine/testkit/Driver.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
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

std::optional<std::string> NoArguments(std::string_view command, std::string_view rest) {
    if (rest.empty()) return std::nullopt;
    return std::string(command) + " takes no arguments";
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

ScriptRunner::ScriptRunner(engine::testkit::Driver& driver, std::ostream& out) : driver_(driver), out_(out) {}

std::optional<ScriptError> ScriptRunner::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (std::optional<std::string> error = runLine(line)) return ScriptError{number, *error};
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::runLine(std::string_view raw) {
    const std::string line = StripComment(raw);
    if (line.empty()) return std::nullopt;
    const auto [command, rest] = FirstWord(line);

    if (command == "wait") {
        const std::optional<double> seconds = ParseNumber(rest);
        if (!seconds || *seconds < 0) return "wait needs a number of seconds (0 or more), got " + Quote(rest);
        driver_.advance(*seconds);
        return std::nullopt;
    }
    if (command == "tap") return tap(rest);
    if (command == "back") {
        if (auto error = NoArguments(command, rest)) return error;
        driver_.back();
        return std::nullopt;
    }
    if (command == "background") {
        if (auto error = NoArguments(command, rest)) return error;
        driver_.background();
        return std::nullopt;
    }
    if (command == "foreground") {
        if (auto error = NoArguments(command, rest)) return error;
        driver_.foreground();
        return std::nullopt;
    }
    if (command == "restart") {
        if (auto error = NoArguments(command, rest)) return error;
        if (!driver_.killAndRestart()) return std::string("the game did not launch again");
        return std::nullopt;
    }
    if (command == "clock") {
        const std::optional<double> epoch = ParseLocalClock(rest);
        if (!epoch) return "clock needs a local time YYYY-MM-DDTHH:MM:SS, got " + Quote(rest);
        engine::WallClock::getInstance().setNow(*epoch);
        return std::nullopt;
    }
    if (command == "seed") {
        const std::optional<std::uint32_t> seed = ParseInteger<std::uint32_t>(rest);
        if (!seed) return "seed needs a whole number 0..4294967295, got " + Quote(rest);
        engine::RandomGenerator::getInstance().seed(*seed);
        return std::nullopt;
    }
    if (command == "bridge") {
        if (rest.empty() || Words(rest).size() != 1)
            return std::string("bridge needs one of purchase-completed, reward-completed, reward-closed");
        if (!driver_.fireNative(rest)) return "no native entry point named " + Quote(rest);
        return std::nullopt;
    }
    if (command == "save") return save(rest);
    if (command == "dump") return dump(rest);
    if (command == "screenshot") {
        if (rest.empty()) return std::string("screenshot needs a file name");
        if (!SaveScreenshot(std::string(rest))) return "cannot write the screenshot " + std::string(rest);
        return std::nullopt;
    }
    return "unknown command " + Quote(command);
}

std::optional<std::string> ScriptRunner::tap(std::string_view arguments) {
    const std::vector<std::string_view> words = Words(arguments);
    if (words.size() == 2) {
        const std::optional<double> x = ParseNumber(words[0]);
        const std::optional<double> y = ParseNumber(words[1]);
        if (x && y) {
            driver_.tap(engine::Vec2(static_cast<float>(*x), static_cast<float>(*y)));
            return std::nullopt;
        }
    }

    // tap KIND=VALUE [#K]
    std::string_view selector = arguments;
    int match = 1;
    if (const std::size_t hash = selector.rfind('#');
        hash != std::string_view::npos && hash > 0 && IsBlank(selector[hash - 1])) {
        const std::optional<int> k = ParseInteger<int>(Trim(selector.substr(hash + 1)));
        if (k) {
            if (*k < 1) return std::string("a match number counts from #1");
            match = *k;
            selector = Trim(selector.substr(0, hash));
        }
    }
    const std::size_t equals = selector.find('=');
    if (equals == std::string_view::npos)
        return "tap needs X Y or image=NAME, label=TEXT, skeleton=NAME or tag=N, got " + Quote(arguments);
    const std::string_view kind = selector.substr(0, equals);
    std::string_view rawValue = Trim(selector.substr(equals + 1));
    std::string value(rawValue);
    if (!rawValue.empty() && rawValue.front() == '"') {
        std::optional<std::string> quoted = ParseQuoted(rawValue);
        if (!quoted) return "bad quoted text " + std::string(rawValue);
        value = *quoted;
    }
    if (value.empty()) return "tap " + std::string(kind) + "= needs a value";

    engine::Node* node = nullptr;
    if (kind == "image") {
        node = driver_.findByImage(value, match - 1);
    } else if (kind == "label") {
        node = driver_.findByText(value, match - 1);
    } else if (kind == "skeleton") {
        node = driver_.findBySkeleton(value, match - 1);
    } else if (kind == "tag") {
        const std::optional<int> tag = ParseInteger<int>(value);
        if (!tag) return "tag needs a whole number, got " + Quote(value);
        node = driver_.findByTag(*tag, match - 1);
    } else {
        return "tap knows image=, label=, skeleton= and tag=, not " + Quote(kind) + "=";
    }
    if (!node) {
        return "nothing on screen matches " + std::string(kind) + "=" + value +
               (match > 1 ? " #" + std::to_string(match) : std::string());
    }
    driver_.tapNode(node);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::save(std::string_view arguments) {
    const auto [key, value] = FirstWord(arguments);
    if (key.empty() || value.empty())
        return std::string("save needs KEY VALUE (an integer, true/false or \"text\")");
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    if (value == "true" || value == "false") {
        store.setBoolForKey(key, value == "true");
    } else if (const std::optional<int> number = ParseInteger<int>(value)) {
        store.setIntegerForKey(key, *number);
    } else if (std::optional<std::string> text = ParseQuoted(value)) {
        store.setStringForKey(key, std::move(*text));
    } else {
        return "save takes an integer, true/false or \"text\", got " + std::string(value);
    }
    if (!store.flush()) return "could not write the saved progress to " + store.filePath();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::dump(std::string_view what) {
    nlohmann::json out;
    if (what == "scene") {
        out = driver_.dumpScene();
        if (out.is_null()) out = nlohmann::json::object();
    } else if (what == "save") {
        out = driver_.dumpSave();
    } else if (what == "sounds") {
        out = {{"sounds", driver_.dumpSounds()}};
    } else if (what == "bridge") {
        out = {{"bridge", driver_.dumpBridge()}};
    } else if (what == "urls") {
        out = {{"urls", driver_.dumpUrls()}};
    } else if (what == "director") {
        out = driver_.dumpDirector();
    } else if (what == "globals") {
        out = driver_.dumpGlobals();
    } else {
        return "dump needs one of scene, save, sounds, bridge, urls, director, globals, got " + Quote(what);
    }
    out_ << out.dump() << '\n';
    out_.flush();
    return std::nullopt;
}

const char* const kScriptHelp = R"(usage: galley [--assets DIR] [--save-dir DIR] [--seconds N] [--screenshot OUT.png]
       galley --headless --script FILE [options]
       galley --help

Without --headless the game plays in a 1024 x 768 window (resizable; mouse = touch, Escape or
Backspace = the back key; ads and purchases answer like a store's test mode). Without a display it
says so and exits 2.
With --headless it runs without a window through the game driver, plays a script and exits 0; a
bad script line stops it with a message naming the line and exit status 1 (2 for a bad command
line).

options:
  --headless            run without a window, from a script
  --assets DIR          folder with real PNG images, fonts and sounds (default: none; images are
                        drawn as named placeholder boxes of their catalogued size)
  --screenshot OUT.png  after the script (or when the window closes) save the frame as a PNG;
                        works without a display
  --seconds N           window: close it after N seconds
  --script FILE         the script to play; "-" reads it from standard input
  --save-dir DIR        where the saved progress lives (default: a new temporary folder,
                        removed at exit); created when missing
  --seed N              seed of the game's random generator (default 5489)
  --clock YYYY-MM-DDTHH:MM:SS
                        local wall-clock time at start (default: now)
  --frame-width PX      window width in pixels (default 1280); the height is 720 scaled alike
  --help                this text

script (one command a line; # starts a comment, at the start of a line or after a blank):
  wait SECONDS          advance virtual time in frames of 1/60 s
  tap X Y               a touch that begins and ends at a design-space point (1024 x 768, y up)
  tap image=NAME        tap the centre of the world box of the first node showing the image;
  tap label=TEXT          likewise for a label's text (the rest of the line, or "quoted"),
  tap skeleton=NAME       a skeleton's base name or a node's tag; add #K for the K-th match in
  tap tag=N               drawing order (#1 is the first). Fails when nothing matches.
  back                  the back key
  background            send the game to the background
  foreground            bring it back
  restart               kill the game and launch it again on the same save folder
  clock YYYY-MM-DDTHH:MM:SS
                        set the local wall clock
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
  screenshot OUT.png    save the frame on screen now as a PNG (no display needed)
Each dump prints one JSON object on one line to standard output.

example:
  galley
  galley --headless --script tools/scripts/first-run.galley --screenshot loading.png
  printf 'wait 5\ndump director\n' | galley --headless --script -
)";

} // namespace galley
