// Playing a checked galley script against the booted game.
#include "app/Script.h"

#include "app/OnScreen.h"
#include "app/Screenshot.h"
#include "app/Stop.h"

#include "engine/core/Scene.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"
#include "engine/testkit/Driver.h"
#include "engine/testkit/NodeQuery.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <type_traits>
#include <vector>

namespace galley {

namespace {

std::string Quote(std::string_view s) {
    return QuoteText(s);
}

// The edges count as on screen: 1024 768 passes and 1024.5 768 does not.
bool OnScreen(const engine::Vec2& p) {
    return p.x >= 0 && p.x <= engine::kDesignWidth && p.y >= 0 && p.y <= engine::kDesignHeight;
}

// from_chars takes no plus sign, so one is stepped over: +12 gives 12 and -3 gives -3. Text that
// is no number, or one too large for an int, leaves 0, so the caller has to pass a checked value.
int TagOf(const std::string& text) {
    int value = 0;
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// What each dump prints, by name.
using DumpFunction = nlohmann::json (*)(engine::testkit::Driver&);
struct DumpEntry {
    std::string_view name;
    DumpFunction dump;
};
// The lambdas capture nothing, which lets them turn into plain function pointers. A new dump needs
// an entry here and a line in kScriptHelp, as FindDump looks nowhere else.
constexpr DumpEntry kDumps[] = {
    {"scene",
     [](engine::testkit::Driver& d) {
         // A null dump is replaced by an empty object, so that a reader gets a JSON object in
         // either case.
         nlohmann::json out = d.dumpScene();
         if (out.is_null()) return nlohmann::json::object();
         if (const engine::Scene* scene = d.runningScene()) AddShown(*scene, out);
         return out;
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
         // With exceptions switched off, text that does not parse gives a discarded value; that is
         // no object, so it comes out as an empty one, as does text that holds another kind of
         // JSON value.
         nlohmann::json out = nlohmann::json::parse(DrawnTexts(), nullptr, false);
         return out.is_object() ? out : nlohmann::json::object();
     }},
    {"taps", [](engine::testkit::Driver& d) { return DumpTaps(d); }},
};

// Names are compared exactly, case included. The pointer leads into the constant table and stays
// valid; null means no such dump.
const DumpEntry* FindDump(std::string_view name) {
    for (const DumpEntry& entry : kDumps)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Edit distance of two texts, letters compared without case.
std::size_t Distance(std::string_view a, std::string_view b) {
    // Folds A to Z alone. Bytes are compared, so a letter of two bytes in UTF-8 can count as two
    // changes.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // One row of the usual table is enough. After round i, row[j] is the number of changes that
    // turn the first i characters of a into the first j of b; before the first round that is j
    // insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The cell up and to the left, saved because the row is overwritten in place.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // The three choices are to drop a character of a, to add one of b, or to keep or
            // replace one. For Ab and a, the row starts as 0 1, becomes 1 0 as A matches a, then 2
            // 1 as b is dropped, so the distance is 1.
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

bool Contains(const engine::Rect& box, const engine::Vec2& p) {
    return p.x >= box.origin.x && p.x <= box.origin.x + box.size.width && p.y >= box.origin.y &&
           p.y <= box.origin.y + box.size.height;
}

// Where a player taps what they read: the middle of it, unless no tap area that answers now lies
// there while one overlaps what they read (a drawn button over its own, offset tap area): then
// the middle of the first such overlap.
engine::Vec2 WhereItAnswers(const engine::Rect& box, const engine::Vec2& centre,
                            const std::vector<TapArea>& areas) {
    // An answering area under the middle keeps the tap there, even if it belongs to another node
    // than the one read.
    for (const TapArea& area : areas)
        if (area.answers && area.box && Contains(*area.box, centre)) return centre;
    for (const TapArea& area : areas) {
        if (!area.answers || !area.box) continue;
        const float left = std::max(box.origin.x, area.box->origin.x);
        const float right =
            std::min(box.origin.x + box.size.width, area.box->origin.x + area.box->size.width);
        const float bottom = std::max(box.origin.y, area.box->origin.y);
        const float top =
            std::min(box.origin.y + box.size.height, area.box->origin.y + area.box->size.height);
        // The strict test leaves out boxes that merely touch. A label over x 100 to 200 and y 50
        // to 90 and an area over x 160 to 260 and y 40 to 100 share 160 to 200 and 50 to 90, so
        // the tap goes to 180 70. The areas come in the order of testing, so the first overlap is
        // the front-most.
        if (left < right && bottom < top) return engine::Vec2((left + right) / 2, (bottom + top) / 2);
    }
    return centre;
}

} // namespace

// The input may be null. With one, waits, taps, the back key and screenshots go through it;
// without one they go to the driver or, for screenshots, to SaveScreenshot. The other commands
// take the same path in both cases. The stream is kept by reference, so it has to outlive the
// runner.
ScriptRunner::ScriptRunner(engine::testkit::Driver& driver, std::ostream& out, ScriptInput* input)
    : driver_(driver), out_(out), input_(input) {}

// Stops at the first command that fails and gives its line, so the commands after it do not run;
// nullopt means the whole list ran.
std::optional<ScriptError> ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        // Asked before each command, since apart from wait the commands here do not look for a
        // signal themselves.
        if (StopRequested()) return ScriptError{command.line, std::string("stopped by ") + StopSignalName()};
        if (std::optional<std::string> error = execute(command)) return ScriptError{command.line, *error};
    }
    return std::nullopt;
}

// Rounds to the nearest frame at 60 a second: 0.5 gives 30, 0.01 gives 1 and 0.005 gives none.
// Zero, negative and non-finite times give no frames and succeed.
std::optional<std::string> ScriptRunner::wait(double seconds) {
    // A second of frames at a time, so that a signal stops a long wait soon.
    const long frames = std::isfinite(seconds) && seconds > 0.0 ? std::lround(seconds * 60.0) : 0;
    for (long done = 0; done < frames;) {
        if (StopRequested()) return std::string("stopped by ") + StopSignalName();
        // 2.5 seconds are 150 frames and go in steps of 60, 60 and 30; the last step is what
        // remains, so the total is exact.
        const long step = std::min<long>(60, frames - done);
        if (input_)
            input_->advance(static_cast<double>(step) / 60.0);
        else
            driver_.advanceFrames(static_cast<int>(step));
        done += step;
    }
    return std::nullopt;
}

// Runs one line by itself. The parser gives a message, a command or neither; neither means there
// is nothing to run and counts as success. The error carries no line number, unlike one from run.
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
        return wait(c.number);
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
        // The driver does this in window mode too, as the input is not used for it.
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
        // The type held in the variant picks the setter: true goes in as a boolean, 3 as an
        // integer and "3" as a string. A branch is compiled for its own type alone. Whatever is
        // neither bool nor int lands in the string setter, so a type added to the variant needs a
        // branch of its own.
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
        // Flushed at once so that the value is on disk before a later restart command launches the
        // game on the same folder.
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
    // Reached when op holds a value that no case above handles.
    return std::string("unknown command");
}

std::optional<std::string> ScriptRunner::tap(const ScriptCommand& c) {
    namespace testkit = engine::testkit;
    // What a node of the kind shows ("" for none), and whether it shows the value.
    std::function<std::string(const engine::Node&)> valueOf;
    // valueOf finds the node for image, caption and skeleton, and for every kind gives the values
    // to suggest when nothing matches. The last branch takes whatever is not named before it,
    // which is how tag gets there.
    if (c.kind == "image")
        valueOf = [](const engine::Node& n) { return testkit::imageOf(n); };
    else if (c.kind == "label")
        valueOf = [](const engine::Node& n) { return testkit::textOf(n); };
    else if (c.kind == "caption")
        // What a player reads on it: a label's text or a placeholder's caption.
        valueOf = [](const engine::Node& n) {
            std::string text = testkit::textOf(n);
            return text.empty() ? CaptionOf(n) : text;
        };
    else if (c.kind == "skeleton")
        valueOf = [](const engine::Node& n) { return testkit::skeletonOf(n); };
    else
        valueOf = [](const engine::Node& n) {
            // A tag of -1 gives an empty value, which keeps such nodes out of the suggestions.
            return n.getTag() == -1 ? std::string() : std::to_string(n.getTag());
        };
    // A tag is compared as a number, so +5 matches a node tagged 5, where a comparison of texts
    // would not. The lambda holds valueOf and c by reference, so the predicate must not outlive
    // this call.
    const testkit::NodePredicate shows =
        c.kind == "tag" ? testkit::byTag(TagOf(c.value))
        : c.kind == "label"
            ? testkit::byText(c.value)
            : testkit::NodePredicate([&](const engine::Node& n) { return valueOf(n) == c.value; });
    // A node whose box is empty cannot be touched: only the others count.
    const auto touchable = [&shows](const engine::Node& node) {
        if (!shows(node)) return false;
        const engine::Rect box = testkit::worldBox(node);
        return box.size.width > 0.0f && box.size.height > 0.0f;
    };
    const std::string what = c.kind + "=" + c.value + (c.match > 1 ? " #" + std::to_string(c.match) : "");
    // The script counts matches from 1 and find from 0, so #2 asks for index 1. Asking for a
    // higher number than there are matches ends in the message below as well.
    engine::Node* node = driver_.find(touchable, c.match - 1);
    if (!node) {
        const std::vector<engine::Node*> all = driver_.findAll(shows);
        // Both counts use the same value test, so the difference is the matches with an empty box:
        // 3 that match and 1 touchable leave 2.
        const std::size_t empty = all.size() - driver_.findAll(touchable).size();
        std::string message = "nothing on screen matches " + what;
        if (empty > 0) message += " (" + std::to_string(empty) + " with an empty box not counted)";
        const engine::Scene* scene = driver_.runningScene();
        message += std::string(" in the running scene ") + (scene ? scene->typeName() : "(none)");
        if (std::any_of(all.begin(), all.end(), [](const engine::Node* n) { return !Shown(*n); }))
            message += "; it is there but not shown now (hidden, transparent or of no size)";
        // The shown values of the same kind nearest to the one asked for.
        std::vector<std::pair<std::size_t, std::string>> near;
        for (const engine::Node* n : driver_.findAll([](const engine::Node&) { return true; })) {
            if (!Shown(*n)) continue;
            std::string value = valueOf(*n);
            // An equal value is left out, since it can turn up here when the number asked for was
            // too high, and would suggest what was typed.
            if (value.empty() || value == c.value) continue;
            if (std::any_of(near.begin(), near.end(), [&](const auto& e) { return e.second == value; }))
                continue;
            // std::move is just a cast, and the string is taken inside emplace_back after Distance
            // has read it, so the order of the arguments does not matter.
            near.emplace_back(Distance(value, c.value), std::move(value));
        }
        // Stable, so values at equal distance stay in the order findAll gave them.
        std::stable_sort(near.begin(), near.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (near.size() > 5) near.resize(5);
        const std::string plural = c.kind == "label" ? "texts" : c.kind + "s";
        if (!near.empty()) {
            message += "; the shown " + plural + " closest to it:";
            for (std::size_t i = 0; i < near.size(); ++i) message += (i ? ", " : " ") + Quote(near[i].second);
        } else {
            message += "; no " + plural + " are shown";
        }
        return message;
    }
    engine::Vec2 centre = testkit::worldCentre(*node);
    // A caption may be drawn away from the area that takes the touch, so it alone can be moved;
    // the other kinds are tapped at their centre. TapAreas is asked now because the answers change
    // as the game runs.
    if (c.kind == "caption") centre = WhereItAnswers(testkit::worldBox(*node), centre, TapAreas(driver_));
    // Tested after the point is settled, as a caption's point may have moved. The point decides,
    // not the box: a node half off the screen passes while its middle is on it.
    if (!OnScreen(centre)) {
        std::ostringstream at;
        at << what << " is off the screen, at " << centre.x << " " << centre.y;
        return at.str();
    }
    // The same two ways as for a plain point. Success means that the touch was sent, not that
    // something took it.
    if (input_)
        input_->tap(centre);
    else
        driver_.tap(centre);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::dump(const std::string& what) {
    const DumpEntry* entry = FindDump(what);
    if (!entry) return "dump needs one of " + DumpNames() + ", got " + Quote(what);
    // Texts that are not UTF-8 (a save file written by something else) come out with U+FFFD in
    // their place rather than stopping the dump.
    out_ << entry->dump(driver_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed so that a reader at the other end of a pipe gets the line before the next command
    // runs.
    out_.flush();
    return std::nullopt;
}

// A raw string, so the backslashes in it are printed as written, and a closing parenthesis
// followed by a double quote would end it. The limits and lists in it are typed by hand: the 60
// frames a second, the five near values and the dump names have to be changed here when wait, tap
// or kDumps change.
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
data file, a script that cannot be read, or a save folder that cannot be written; 70 an internal
error ("galley: internal error: ..."); 130 / 143 stopped by SIGINT / SIGTERM (headless: the
script stops between two frames and the temporary save folder is removed). The engine's
warnings and errors are printed to standard error as "galley: warning: ..." lines.

options:
  --headless            run without a window, from a script
  --assets DIR          folder with real PNG images, fonts and sounds (default: none; images are
                        drawn as named placeholder boxes of their catalogued size)
  --data DIR            the game's data folder (asset catalogue, order files); default: the one
                        installed beside galley (../share/galley/data) or the build tree's
  --screenshot OUT.png  after the script (or when the window closes) save the frame as a PNG;
                        works without a display (the name ends in .png, its folder must exist
                        and be writable)
  --seconds N           window: close it after N seconds (refused with --headless)
  --script FILE         the script to play; "-" reads it from standard input (window
                        mode too)
  --unpaced             window: the script's waits draw their frames as fast as they can, not
                        at the display's rate, and show the last frame of each (for tests;
                        headless waits are never paced: refused with --headless)
  --save-dir DIR        where the saved progress lives; created when missing (default: headless
                        a new temporary folder, removed at exit; window $XDG_DATA_HOME/galley)
  --seed N              seed of the game's random generator (default 5489)
  --clock YYYY-MM-DDTHH:MM:SS
                        headless: local wall-clock time at start (default: now)
  --frame-width PX      headless: the frame's width in pixels, 1..8192 (default 1280); refused
                        with a window, whose size is set by hand
  --verbose             print every engine log line to standard error, not only warnings
  --help                this text

script (one command a line; # starts a comment, at the start of a line or after a blank):
  wait SECONDS          advance virtual time in frames of 1/60 s (at most 86400, a day; later
                        dates are set with clock)
  tap X Y               a touch that begins and ends at a design-space point (0..1024, 0..768);
                        a point off the screen is an error
  tap image=NAME        tap the centre of the world box of the first node showing the image;
  tap label=TEXT          likewise for a label's text (the rest of the line, or "quoted" when it
  tap caption=TEXT        holds a #), what a player reads on a node (a label's text or the
  tap skeleton=NAME       caption drawn on an image's placeholder: caption=Play), a skeleton's
  tap tag=N               base name or a node's tag. Only nodes with a non-empty box count; add
                        #K (NAME#K or NAME #K) for the K-th of them in drawing order (#1 is the
                        first). Fails when nothing matches (naming the running scene, saying
                        when it is there but not shown, and listing up to five shown values
                        closest to it) or when the node's centre is off the screen.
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
                        position, world box, scale, opacity, visible, shown (visible with all
                        its parents, opacity above 0 and a box that is not empty), tag, z,
                        children
  dump save             the whole saved progress, by key
  dump sounds           {"sounds": [...]} audio calls since the previous dump sounds
  dump bridge           {"bridge": [...]} Java calls since the previous dump bridge
  dump urls             {"urls": [...]} links opened since the previous dump urls
  dump director         the scene stack, the transitions since the previous dump director,
                        the running scene, frame and time
  dump globals          every game-state global by its name
  dump taps             {"taps": [...]} every tap area of the running scene in the order a touch
                        is tested: owner, route and group, name, box, answers (taken now)
  dump texts            the texts the frame on screen shows, drawn as for a screenshot: each
                        text or placeholder caption with its pixel box, whether it is hidden
                        under something or cut, and "faults": texts that overlap or are cut
  screenshot OUT.png    save the frame on screen now as a PNG (no display needed)
Each dump prints one JSON object on one line to standard output (JSON Lines: read it with
jq, or a line at a time); nothing else is printed there, in either mode.
A script is UTF-8 text: a line with other bytes is a bad line (shown with them as \xHH).

example (the example scripts are installed with galley in <prefix>/share/galley/scripts; in the
sources they are tools/scripts):
  galley
  galley --headless --script tools/scripts/first-run.galley --screenshot build/loading.png
  printf 'wait 5\ndump director\n' | galley --headless --script -
)";

} // namespace galley
