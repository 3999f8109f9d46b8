// Reading and checking a galley script: every line on its own, before any of it runs.
#include "app/Script.h"

#include "engine/core/Scene.h"
#include "engine/services/WallClock.h"
#include "engine/testkit/Registry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <iterator>
#include <vector>

namespace galley {

namespace {

// The length of the well-formed UTF-8 sequence starting at s[i] (1..4), or 0 when it is not one
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate or past U+10FFFF).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // Bytes are read as unsigned: where char is signed, a byte such as 0xE2 would be negative and
    // fail the range tests below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII
    // characters; 0x80..0xBF are continuation bytes and cannot start a sequence.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // After 0xE0 a second byte under 0xA0 would encode a value below U+0800, which fits in two
        // bytes.
        if (b == 0xE0) low = 0xA0;
        // After 0xED a second byte above 0x9F would land in the surrogates, U+D800..U+DFFF.
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        // After 0xF0 a second byte under 0x90 would encode a value below U+10000, which fits in
        // three bytes; the next line caps 0xF4 at U+10FFFF.
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, since a sequence cut off by the end of the
    // text would otherwise be read past its end.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// Counting '\r' as blank lets scripts with CRLF line ends work: getline leaves the '\r' on the
// line and Trim drops it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The result is a view into the caller's text, as are those of FirstWord and Words, so that text
// must outlive them. A text of blanks alone gives an empty view.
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
    // The rest keeps its inner blanks: "save  name  "a  b"" splits into "save" and "name  "a  b"".
    // Empty input gives two empty views.
    return {s.substr(0, end), Trim(s.substr(end))};
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    // The rest comes back trimmed, so an empty word means the text is used up: "10  20" gives
    // "10", then "20", then stops.
    for (auto [word, rest] = FirstWord(s); !word.empty(); std::tie(word, rest) = FirstWord(rest))
        words.push_back(word);
    return words;
}

// The whole text must be one decimal number in T's range: "12x", "1 2" and an empty text give
// nothing, and so does 4294967296 for a 32-bit unsigned T.
template <class T> std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the isfinite test turns away; exponents are
    // fine, so "1e3" is 1000.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A "quoted string" with \" and \\ escapes, the whole of `text`; nothing otherwise.
std::optional<std::string> ParseQuoted(std::string_view text) {
    // The size test keeps a single quote character from serving as both the opening and the
    // closing quote.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 2 >= text.size()) return std::nullopt; // a lone backslash before the closing quote
            c = text[++i];
            // Besides the quote and the backslash, \n is accepted and becomes a line break; any
            // other escape makes the whole text malformed.
            if (c == 'n')
                c = '\n';
            else if (c != '"' && c != '\\')
                return std::nullopt;
        } else if (c == '"') {
            // A bare quote inside means the string ended earlier, as in "a" "b", so the text is
            // not one quoted string.
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

std::string Quote(std::string_view s) {
    return QuoteText(s);
}

} // namespace

// An empty text counts as well-formed.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

namespace {

// Appends the text, each byte that is not part of a well-formed UTF-8 sequence as \xHH; with
// `json`, also quotes, backslashes and control characters escaped as a JSON string has them.
void AppendEscaped(std::string& out, std::string_view text, bool json) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        // For a sequence of several bytes this is the lead byte, 0xC2 or above, so none of the
        // ASCII tests below match and the sequence is copied whole.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char hex[8];
        if (n == 0) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else if (json && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (json && c == '\n') {
            out += "\\n";
        } else if (json && c == '\t') {
            out += "\\t";
        } else if (json && (c < 0x20 || c == 0x7f)) {
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out.append(text.substr(i, n));
        }
        // A bad byte is stepped over alone, so reading picks up again at the very next one: the
        // bytes E2 41 come out as \xe2 followed by A.
        i += n == 0 ? 1 : n;
    }
}

} // namespace

// Without the JSON escapes, quotes, backslashes and line breaks pass through as they are.
std::string EscapeBytes(std::string_view text) {
    std::string out;
    AppendEscaped(out, text, false);
    return out;
}

std::string QuoteText(std::string_view text) {
    std::string out = "\"";
    AppendEscaped(out, text, true);
    return out + "\"";
}

std::string DumpNames() {
    std::string names;
    for (std::size_t i = 0; i < std::size(kDumpNames); ++i) {
        // No separator goes before the first name and " or " goes before the last, so the list
        // ends "taps or texts". Built from kDumpNames, it follows changes to that table.
        if (i > 0) names += i + 1 == std::size(kDumpNames) ? " or " : ", ";
        names += kDumpNames[i];
    }
    return names;
}

std::string StripComment(std::string_view line) {
    line = Trim(line);
    // A '#' opening the line makes it a comment even before a digit, so "#2 tap" is dropped; the
    // digit exception below applies further along the line.
    if (!line.empty() && line.front() == '#') return {};
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Steps over the escaped character, so \" does not end the quoted part. If a quote is
            // never closed, the rest of the line stays, '#' included.
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#' && i > 0 && IsBlank(line[i - 1]) &&
                   !(i + 1 < line.size() && IsDigit(line[i + 1]))) {
            // "back # go home" becomes "back", while "tap image=A #2" and "tap label=C#" pass
            // through whole.
            return std::string(Trim(line.substr(0, i)));
        }
    }
    return std::string(line);
}

std::optional<double> ParseLocalClock(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    text = Trim(text);
    // The length is tested first, which makes every fixed index used here and in field valid.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto field = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        for (std::size_t i = at; i < at + length; ++i) {
            // ParseInteger would take a sign, so without this test a field such as "+5" would pass
            // as 5.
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
    // Years divisible by 100 are leap only when also divisible by 400: 2000 is, 2100 is not.
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    // The table holds 29 for February, lowered to 28 outside leap years, so 2023-02-29 is refused
    // and 2024-02-29 accepted.
    const int days = *month == 2 && !leap ? 28 : kDays[*month - 1];
    if (*day > days) return std::nullopt;
    engine::LocalTime local;
    local.year = *year;
    local.month = *month;
    local.day = *day;
    local.hour = *hour;
    local.minute = *minute;
    local.second = *second;
    return static_cast<double>(engine::WallClock::fromLocalTime(local));
}

namespace {

// "tap X Y": the point, or nothing when the two words are not both numbers.
std::optional<engine::Vec2> TapPoint(std::string_view x, std::string_view y) {
    // The caller takes an empty result as a sign to try the line as a KIND=VALUE selector, not as
    // an error.
    const std::optional<double> px = ParseNumber(x), py = ParseNumber(y);
    if (!px || !py) return std::nullopt;
    return engine::Vec2(static_cast<float>(*px), static_cast<float>(*py));
}

// The edges count as on the screen, so a tap at exactly the design width or height is accepted.
bool OnScreen(const engine::Vec2& p) {
    return p.x >= 0 && p.x <= engine::kDesignWidth && p.y >= 0 && p.y <= engine::kDesignHeight;
}

// "tap KIND=VALUE [#K]": "NAME#2" and "NAME #2" alike; a quoted value may hold "#" and blanks.
std::optional<std::string> ParseTapSelector(std::string_view arguments, ScriptCommand& command) {
    const std::string_view selector = Trim(arguments);
    // The first '=' divides kind from value, so the value may itself contain '='.
    const std::size_t equals = selector.find('=');
    if (equals == std::string_view::npos)
        return "tap needs X Y or image=NAME, label=TEXT, caption=TEXT, skeleton=NAME or tag=N, got " +
               Quote(arguments);
    const std::string_view kind = Trim(selector.substr(0, equals));
    std::string_view rest = Trim(selector.substr(equals + 1));
    std::string_view matchText;
    std::string value;
    if (!rest.empty() && rest.front() == '"') {
        std::size_t close = 1;
        while (close < rest.size() && rest[close] != '"') close += rest[close] == '\\' ? 2 : 1;
        // An escape moves two characters at once and can carry close beyond the end, hence >= and
        // not ==.
        if (close >= rest.size()) return "bad quoted text " + std::string(rest);
        std::optional<std::string> quoted = ParseQuoted(rest.substr(0, close + 1));
        if (!quoted) return "bad quoted text " + std::string(rest.substr(0, close + 1));
        value = std::move(*quoted);
        // Whatever follows the closing quote must be a match number; the check further down
        // rejects other text.
        matchText = Trim(rest.substr(close + 1));
    } else {
        // The last '#' is tried, so A#1#2 means the second match of "A#1".
        if (const std::size_t hash = rest.rfind('#'); hash != std::string_view::npos) {
            const std::string_view digits = Trim(rest.substr(hash + 1));
            // A '#' not followed purely by digits belongs to the value, as in label=C#. The empty
            // test is needed because all_of is true for an empty range.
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
        // Written before the kind and value are checked, so on an error the command may be partly
        // filled; ParseScriptLine then returns the message and drops the command.
        command.match = *k;
    }
    if (kind != "image" && kind != "label" && kind != "caption" && kind != "skeleton" && kind != "tag")
        return "tap knows image=, label=, caption=, skeleton= and tag=, not " + Quote(kind) + "=";
    if (value.empty()) return "tap " + std::string(kind) + "= needs a value";
    // The number is parsed just to check it; the command keeps the tag as text in value.
    if (kind == "tag" && !ParseInteger<int>(value)) return "tag needs a whole number, got " + Quote(value);
    command.op = ScriptCommand::Op::TapNode;
    command.kind = std::string(kind);
    command.value = std::move(value);
    return std::nullopt;
}

std::optional<std::string> ParseSave(std::string_view arguments, ScriptCommand& command) {
    // The value is everything after the key, so quoted text with blanks arrives in one piece.
    const auto [key, value] = FirstWord(arguments);
    if (key.empty() || value.empty())
        return std::string("save needs KEY VALUE (an integer, true/false or \"text\")");
    command.text = std::string(key);
    // The forms are tried in turn: bare true is a boolean, 12 an integer, and "true" or "12" in
    // quotes stay text. An integer too large for int matches none of them and is refused.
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

bool IsDump(std::string_view name) {
    // The name must match exactly, so "dump scene save" fails: the whole rest of the line is
    // compared.
    return std::find(std::begin(kDumpNames), std::end(kDumpNames), name) != std::end(kDumpNames);
}

// Commands that take no arguments, by name.
constexpr std::pair<std::string_view, ScriptCommand::Op> kBareCommands[] = {
    {"back", ScriptCommand::Op::Back},
    {"background", ScriptCommand::Op::Background},
    {"foreground", ScriptCommand::Op::Foreground},
    {"restart", ScriptCommand::Op::Restart},
};

} // namespace

// The first problem found is returned as the message. The command's line number stays 0 here, and
// ReadScript fills it in.
std::variant<std::monostate, ScriptCommand, std::string> ParseScriptLine(std::string_view raw) {
    // Checked first, before the line's words are looked at: every message quotes a valid text.
    if (!IsUtf8(raw)) return "the line is not UTF-8 text (bad bytes shown as \\xHH): " + Quote(raw);
    // The command and rest views below point into this string, so anything kept in the result is
    // copied out of them.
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
        // The whole rest has to be one number, so "wait 1 2" is refused; zero is allowed.
        if (!seconds || *seconds < 0) return "wait needs a number of seconds (0 or more), got " + Quote(rest);
        if (*seconds > kLongestWait)
            return "wait " + std::string(rest) +
                   " is longer than a day of game time (86400 seconds at most); a later date is "
                   "set with clock YYYY-MM-DDTHH:MM:SS";
        c.op = ScriptCommand::Op::Wait;
        c.number = *seconds;
        return c;
    }
    if (command == "tap") {
        const std::vector<std::string_view> words = Words(rest);
        // Two words that are both numbers make a point. Anything else goes to the selector,
        // including "label=Play now", which is also two words, and "10 20 30", which then fails
        // for lack of '='.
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
        // The same field holds the seconds of a wait, so op decides how number is read.
        c.number = *epoch;
        return c;
    }
    if (command == "seed") {
        // Parsing as unsigned refuses negative seeds as well as those past 32 bits.
        const std::optional<std::uint32_t> seed = ParseInteger<std::uint32_t>(rest);
        if (!seed) return "seed needs a whole number 0..4294967295, got " + Quote(rest);
        c.op = ScriptCommand::Op::Seed;
        c.seed = *seed;
        return c;
    }
    if (command == "bridge") {
        if (rest.empty() || Words(rest).size() != 1)
            return std::string("bridge needs one of purchase-completed, reward-completed, reward-closed");
        // The name is looked up while reading, so an unknown entry point is reported before any
        // command runs.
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
        if (!IsDump(rest)) return "dump needs one of " + DumpNames() + ", got " + Quote(rest);
        c.op = ScriptCommand::Op::Dump;
        c.text = std::string(rest);
        return c;
    }
    if (command == "screenshot") {
        if (rest.empty()) return std::string("screenshot needs a file name");
        c.op = ScriptCommand::Op::Screenshot;
        // The rest of the line is taken as it stands: blanks are kept, and quotes would become
        // part of the file name.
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
        // Blank and comment lines are counted too, so the numbers match the lines of the script as
        // written.
        ++number;
        auto parsed = ParseScriptLine(line);
        if (auto* command = std::get_if<ScriptCommand>(&parsed)) {
            command->line = number;
            script.commands.push_back(std::move(*command));
        } else if (auto* error = std::get_if<std::string>(&parsed)) {
            // Reading goes on after a bad line, so one pass gathers the errors of the whole
            // script. Blank and comment lines match neither branch and add nothing.
            script.errors.push_back(ScriptError{number, std::move(*error)});
        }
    }
    // A normal end of input does not set bad(), so this reports a real read failure, placed on the
    // line after the last one read: 11 when ten lines came through.
    if (in.bad()) script.errors.push_back(ScriptError{number + 1, "the script could not be read to its end"});
    return script;
}

} // namespace galley
