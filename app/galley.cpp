// The galley command: plays the game in a desktop window, or headless from a script.
#include "app/Checks.h"
#include "app/Screenshot.h"
#include "app/Script.h"
#include "app/Stop.h"
#include "app/WindowMode.h"

#include "engine/services/JavaBridge.h"
#include "engine/services/Log.h"
#include "engine/testkit/Driver.h"
#include "foundation/DriverRegistration.h"
#include "meta/GameScenes.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int kExitScriptError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInternal = 70;
// A headless frame is at most this wide (the offscreen picture's limit; its height is 0.6 of it, the 5:3
// screen).
constexpr double kMaxFrameWidth = 8192;

// The clock and frame width are optional so that main can tell "not given" from any value, and
// refuse them in window mode.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool verbose = false;
    bool unpaced = false;
    std::string script;
    std::string saveDir;
    std::uint32_t seed = engine::RandomGenerator::kDefaultSeed;
    std::optional<double> clock;
    std::optional<float> frameWidth;
    std::string assets;
    std::string data;
    std::string screenshot;
    double seconds = 0.0;
};

int Usage(const std::string& message) {
    std::cerr << "galley: " << message << "\n(galley --help lists the options)\n";
    return kExitUsage;
}

// Leaves out the hint at --help: the options were well formed, and what they name is at fault.
int Refuse(const std::string& message) {
    std::cerr << "galley: " << message << "\n";
    return kExitUsage;
}

// The whole text must be the number: "12" gives 12, but "12x" leaves a rest, and " 12" and "+12"
// do not start as from_chars expects. For the unsigned seed, "-1" and 4294967296 fail as well, the
// second by overflow.
template <class T> std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Reads the options; an error message when they are bad.
std::optional<std::string> Parse(int argc, char** argv, CommandLine& cl, std::set<std::string>& given) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string name(arg == "-h" ? std::string_view("--help") : arg);
        if (name.size() > 2 && name.compare(0, 2, "--") == 0 && !given.insert(name).second)
            return name + " is given twice; give it once";
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--verbose") {
            cl.verbose = true;
        } else if (arg == "--unpaced") {
            cl.unpaced = true;
        } else if (arg == "--assets" || arg == "--data" || arg == "--screenshot" || arg == "--seconds") {
            const std::optional<std::string_view> v = value();
            if (!v || v->empty()) return std::string(arg) + " needs a value";
            if (arg == "--assets") {
                cl.assets = *v;
            } else if (arg == "--data") {
                cl.data = *v;
            } else if (arg == "--screenshot") {
                cl.screenshot = *v;
            } else {
                const std::optional<double> seconds = Number<double>(*v);
                if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
                    return "--seconds needs a positive number of seconds, got " + std::string(*v);
                cl.seconds = *seconds;
            }
        } else if (arg == "--script" || arg == "--save-dir" || arg == "--seed" || arg == "--clock" ||
                   arg == "--frame-width") {
            const std::optional<std::string_view> v = value();
            if (!v) return std::string(arg) + " needs a value";
            if (arg == "--script") {
                cl.script = *v;
            } else if (arg == "--save-dir") {
                if (v->empty()) return std::string("--save-dir needs a folder");
                cl.saveDir = *v;
            } else if (arg == "--seed") {
                const std::optional<std::uint32_t> seed = Number<std::uint32_t>(*v);
                if (!seed) return "--seed needs a whole number 0..4294967295, got " + std::string(*v);
                cl.seed = *seed;
            } else if (arg == "--clock") {
                cl.clock = galley::ParseLocalClock(*v);
                if (!cl.clock)
                    return "--clock needs a local time YYYY-MM-DDTHH:MM:SS, got " + std::string(*v);
            } else {
                const std::optional<double> width = Number<double>(*v);
                if (!width || !std::isfinite(*width) || *width < 1 || *width > kMaxFrameWidth)
                    return "--frame-width needs a width in pixels, 1..8192, got " + std::string(*v);
                cl.frameWidth = static_cast<float>(*width);
            }
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    return std::nullopt;
}

// Headless, the Java side is a host that has every method the game calls, records each call and
// never calls back: the callbacks come from 'bridge' lines.
void InstallSilentJavaSide(engine::testkit::Driver&) {
    // Answers 0 to calls that have no handler of their own. It is handed to the boot as
    // beforeLaunch, so it is in place by the time the game launches.
    engine::JavaBridge::getInstance().setFallback([](const std::string&) { return 0; });
}

// The --screenshot file: a .png name in a folder that exists and galley may write into.
std::optional<std::string> CheckScreenshotPath(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension != ".png") return "--screenshot writes a PNG: the name must end in .png, got " + path;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return "--screenshot " + path + ": the folder " + folder.string() + " does not exist";
    if (fs::is_directory(file, ec)) return "--screenshot " + path + " is a folder";
    if (::access(folder.c_str(), W_OK) != 0)
        return "--screenshot " + path + ": the folder " + folder.string() + " is not writable";
    return std::nullopt;
}

// Options that only one of the two modes has, refused in the other with why.
std::optional<std::string> CheckMode(const CommandLine& cl, const std::set<std::string>& given) {
    if (cl.headless) {
        if (cl.script.empty()) return std::string("--headless needs --script FILE (or - for standard input)");
        if (given.count("--seconds"))
            return std::string(
                "--seconds closes the window after N seconds; a headless run ends with its script");
        if (given.count("--unpaced"))
            return std::string(
                "--unpaced sets how a script's waits run in the window; headless waits are never paced");
        return std::nullopt;
    }
    if (cl.frameWidth)
        return std::string(
            "--frame-width sets the headless frame; the window opens at 1280 x 768 and is resized by hand");
    if (cl.clock) return std::string("--clock sets the headless clock; the window runs on the system clock");
    if (cl.unpaced && cl.script.empty())
        return std::string("--unpaced sets how a script's waits run in the window; give --script FILE");
    return std::nullopt;
}

int Run(int argc, char** argv) {
    CommandLine cl;
    std::set<std::string> given;
    if (std::optional<std::string> error = Parse(argc, argv, cl, given)) return Usage(*error);
    if (cl.help) {
        std::cout << galley::kScriptHelp;
        return 0;
    }
    if (std::optional<std::string> error = CheckMode(cl, given)) return Usage(*error);
    if (!cl.screenshot.empty()) {
        if (std::optional<std::string> error = CheckScreenshotPath(cl.screenshot)) return Usage(*error);
    }
    // Everything is checked before the game runs: nothing is written for a bad command line.
    if (std::optional<std::string> error = galley::CheckAssetFolder(cl.assets)) return Refuse(*error);
    RegisterGameWithDriver();
    RegisterGameScenes();
    std::optional<galley::LoadedScript> script;
    if (!cl.script.empty()) {
        script = galley::LoadScript(cl.script);
        if (script->unreadable) return Refuse(*script->unreadable);
        if (!script->script.errors.empty()) {
            galley::ReportScriptErrors(*script);
            return kExitScriptError;
        }
    }
    std::string dataFolder;
    if (std::optional<std::string> error = galley::FindDataFolder(cl.data, dataFolder)) return Refuse(*error);
    if (std::optional<std::string> error = galley::CheckDataFolder(dataFolder)) return Refuse(*error);
    dataFolder = galley::Absolute(dataFolder);
    const std::string assets = galley::Absolute(cl.assets);
    // From here the engine's warnings and errors reach the terminal (--verbose adds the rest). The
    // checks above read the catalogue once already: what it had to say is said again at the launch.
    engine::Log::setEcho(true, cl.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning, "galley: ");

    if (!cl.headless) {
        galley::WindowOptions window;
        window.assets = assets;
        window.dataFolder = dataFolder;
        window.saveDir = cl.saveDir;
        window.seed = cl.seed;
        window.seconds = cl.seconds;
        window.screenshot = cl.screenshot;
        window.unpaced = cl.unpaced;
        if (script) {
            window.scriptName = script->name;
            window.script = std::move(script->script.commands);
        }
        return galley::RunWindow(window);
    }
    if (!cl.saveDir.empty()) {
        if (std::optional<std::string> error = galley::PrepareSaveFolder(cl.saveDir)) return Refuse(*error);
    }

    // A signal from here on stops the script between two frames (see app/Stop.h).
    galley::InstallStopSignals();
    engine::testkit::BootOptions options;
    options.frameWidth = cl.frameWidth.value_or(1280.0f);
    options.frameHeight = std::round(options.frameWidth * 0.6f); // the 5:3 screen
    options.saveFolder = cl.saveDir;
    options.seed = cl.seed;
    options.dataFolder = dataFolder;
    options.assetFolder = assets;
    // The tool's one look at the real clock: where the game's virtual wall clock starts.
    options.clockStart = cl.clock ? *cl.clock : static_cast<double>(std::time(nullptr));
    options.beforeLaunch = InstallSilentJavaSide;

    engine::testkit::Driver driver(options);
    if (!driver.boot() && !galley::StopRequested()) {
        std::cerr << "galley: the game did not launch\n";
        return kExitScriptError;
    }
    galley::ScriptRunner runner(driver, std::cout);
    std::optional<galley::ScriptError> error = runner.run(script->script.commands);
    if (galley::StopRequested()) {
        // The driver, going out of scope, removes the temporary save folder.
        std::cerr << "galley: " << script->name << ":" << (error ? error->line : 0) << ": stopped by "
                  << galley::StopSignalName() << "\n";
        return 128 + galley::StopSignal();
    }
    if (error) {
        std::cerr << "galley: " << script->name << ":" << error->line << ": " << error->message << "\n";
        return kExitScriptError;
    }
    if (!cl.screenshot.empty() && !galley::SaveScreenshot(cl.screenshot)) return kExitScriptError;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The last guard: whatever escapes is reported and ends galley with its own status, after the
    // objects on the way out (the driver and its temporary save folder) are gone.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "galley: internal error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "galley: internal error: an unknown exception\n";
    }
    return kExitInternal;
}
