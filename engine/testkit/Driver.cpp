/*
 * Boots an application headless, plays the user in fixed 1/60 s frames and reports what happened
 * as logs, node lookups and JSON. boot() and killAndRestart() both end in launch(), which resets
 * the engine singletons, configures them and then creates the application. Gestures and the
 * advance calls funnel into stepFrame(), which moves the wall clock, runs the director and updates
 * the scene stack. Engine state lives in process-wide singletons, so a boot or shutdown here wipes
 * what another driver in the process set up. Reads and dumps keep separate cursors into the same
 * logs, so a new...() call takes nothing away from the matching dump.
 */
#include "engine/testkit/Driver.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/core/View.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/testkit/PlatformAccess.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::testkit {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kTag = "driver";

// A fresh folder under the system's temporary folder; "" when none can be made.
std::string makeTempFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable string,
    // and the same string then holds the real path.
    std::string pattern = (base / "galley-driver-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Frames for a span of seconds: round(seconds * 60), none for bad spans.
int framesFor(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    // Rounds instead of truncating, so 0.1 s gives 6 frames even if the division lands slightly
    // below 6. A span under half a frame gives none: 0.008 s is 0.48 frames, which rounds to 0.
    const double n = std::round(seconds / Driver::kFrameSeconds);
    // Converting a double beyond int's range is undefined behaviour, so the count is capped below
    // INT_MAX first.
    return n > 2e9 ? 2000000000 : static_cast<int>(n);
}

// Entries of `all` after `cursor`, moving the cursor to the end. A log that shrank was cleared
// by someone else: everything in it is new.
template <class T> std::vector<T> since(const std::vector<T>& all, std::size_t& cursor) {
    // Example: with the cursor at 5 and a log of 3 entries, reading restarts at 0 and returns all
    // 3. Without this the begin iterator would lie past the end.
    if (cursor > all.size()) cursor = 0;
    std::vector<T> out(all.begin() + static_cast<std::ptrdiff_t>(cursor), all.end());
    cursor = all.size();
    return out;
}

// Overload resolution on the entry type picks the matching Driver::toJson. Starting from
// json::array() makes an empty log dump as [] and not as null.
template <class T> json arrayOf(const std::vector<T>& entries) {
    json out = json::array();
    for (const T& e : entries) out.push_back(Driver::toJson(e));
    return out;
}

} // namespace

// Stores the options and nothing more: no folder is created and no singleton is touched until
// boot().
Driver::Driver(BootOptions options) : options_(std::move(options)) {}

// The engine is shut down before the folder goes, so the settings store is no longer set to it
// when it disappears. A folder passed in through the options is left alone.
Driver::~Driver() {
    shutdown();
    if (ownsSaveFolder_ && !saveFolder_.empty()) {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec; an exception leaving a
        // destructor would end the process.
        fs::remove_all(saveFolder_, ec);
    }
}

// ---- Boot and shutdown -----------------------------------------------------------------------------

void Driver::resetEngine() {
    // Also run at the start of launch(), so each boot begins from the same state whatever ran
    // before it. The frame size falls back to the design size here, and launch() then replaces it
    // with the one from the options.
    Director::reset();
    AudioEngine::resetInstance();
    SettingsStore::resetInstance();
    RandomGenerator::resetInstance();
    WallClock::resetInstance();
    JavaBridge::resetInstance();
    platform_access::reset();
    FileUtils::resetInstance();
    AssetCatalogue::reset();
    SkeletonLog::clear();
    Log::clear();
    Application::setGLContextAttrs(GLContextAttrs{});
    View::setDefaultFrameSize(Size(kDesignWidth, kDesignHeight));
}

// Shared by shutdown(), boot() and killAndRestart(). The engine services are reset after this
// returns, so destructors of scenes and of the application still find the services they were
// using.
void Driver::destroyApplication() {
    // Scenes first (they may still point into the application's objects), then the application,
    // then whatever its destructor released.
    Director::reset();
    ApplicationOwner::reset();
    Director::reset();
}

void Driver::shutdown() {
    // Makes a second call do nothing, so the destructor can follow an explicit shutdown().
    if (!booted_) return;
    destroyApplication();
    // The game exits: its save reaches the device. A save folder of the driver's own is about to
    // be removed and needs no sync.
    if (!ownsSaveFolder_) SettingsStore::getInstance().syncNow();
    // Has to come after syncNow(), because the reset discards the settings store. Settings written
    // while the application was being destroyed are in the store by then and are part of the sync.
    resetEngine();
    // saveFolder_ and its ownership flag are kept, so a later boot() of this driver finds the same
    // save.
    booted_ = launched_ = inBackground_ = false;
}

bool Driver::boot() {
    // The folder is chosen once per driver; later boots skip this block and reuse it. If no
    // temporary folder could be made, the path stays empty and the next boot() tries again.
    if (saveFolder_.empty()) {
        if (options_.saveFolder.empty()) {
            saveFolder_ = makeTempFolder();
            // Ownership is what permits the destructor to delete the folder, so it is set just for
            // one made here.
            ownsSaveFolder_ = !saveFolder_.empty();
        } else {
            saveFolder_ = options_.saveFolder;
            std::error_code ec;
            fs::create_directories(saveFolder_, ec);
        }
    }
    if (booted_) destroyApplication();
    return launch(options_.clockStart);
}

bool Driver::killAndRestart(double awaySeconds) {
    // With nothing running there is no clock to carry on from, so this is a plain boot at the
    // options' clock start and awaySeconds is not used.
    if (!booted_) return boot();
    // Read before launch(), whose reset puts the wall clock back to its default start. Example: 90
    // s of frames after 1704067200 and 3600 s away restart at 1704070890. A negative or non-finite
    // awaySeconds counts as 0.
    const double clock = WallClock::getInstance().nowExact() +
                         (std::isfinite(awaySeconds) && awaySeconds > 0.0 ? awaySeconds : 0.0);
    // Unlike shutdown(), this path does not call syncNow(), so it stands for a kill and not for an
    // orderly exit.
    destroyApplication();
    return launch(clock);
}

// The order matters: reset first, since it would undo any configuration; then folders, seed and
// clock; then the globals and the hook; the application last, so that its launch code already sees
// all of it.
bool Driver::launch(double clockStart) {
    resetEngine();
    // Set before the application exists, so that a launch that fails is still torn down by
    // shutdown().
    booted_ = true;
    launched_ = inBackground_ = false;
    framesStepped_ = 0;
    // The engine logs were just emptied, so cursors left from the previous run would point past
    // the new entries.
    reads_ = dumps_ = Cursors{};
    logLines_.clear();
    stackCursor_ = 0;
    stack_.clear();

    const Size frame(options_.frameWidth, options_.frameHeight);
    View::setDefaultFrameSize(frame);
    platform_access::setFrameSize(frame.width, frame.height);

    FileUtils& files = FileUtils::getInstance();
    if (!options_.dataFolder.empty()) {
        files.setDataFolder(options_.dataFolder);
        AssetCatalogue::instance().setDataDirectory(options_.dataFolder);
    }
    if (!options_.assetFolder.empty()) {
        files.setAssetsFolder(options_.assetFolder);
        AssetCatalogue::instance().setAssetFolder(options_.assetFolder);
    }
    files.setWritablePath(saveFolder_);
    SettingsStore::getInstance().setSaveFolder(saveFolder_);
    // A save folder of the driver's own is removed at the end: nothing in it needs to reach the
    // device, so no sync thread runs for it.
    SettingsStore::getInstance().setBackgroundSync(!ownsSaveFolder_);

    RandomGenerator::getInstance().seed(options_.seed);
    WallClock& clock = WallClock::getInstance();
    clock.setMode(WallClock::Mode::Virtual);
    clock.setNow(clockStart);
    // The director is looked up at each call instead of being captured, so the audio engine holds
    // no pointer across Director::reset().
    AudioEngine::getInstance().setTimeSource([] { return Director::getInstance()->getTotalTime(); });

    if (const GlobalsReset& reset = Registry::globalsReset()) reset();
    if (options_.beforeLaunch) options_.beforeLaunch(*this);

    const ApplicationFactory& factory =
        options_.application ? options_.application : Registry::applicationFactory();
    std::unique_ptr<Application> app = factory ? factory() : nullptr;
    // Reached both when no factory is set and when the factory returns null. The engine stays
    // configured and booted_ stays true, while launched_ stays false.
    if (!app) {
        Log::error(kTag, "no application to boot (none registered)");
        return false;
    }
    // Ownership moves to ApplicationOwner before the launch hooks run, so code called from them
    // can already find the application there. The pointer is fetched back because app is now
    // empty.
    ApplicationOwner::set(std::move(app));
    Application* installed = ApplicationOwner::get();
    installed->initGLContextAttrs();
    launched_ = installed->applicationDidFinishLaunching();
    // Launching usually starts the first scene although no frame has run, so its change is picked
    // up here.
    syncSceneStack();
    return launched_;
}

// ---- Time ------------------------------------------------------------------------------------------

void Driver::stepFrame() {
    WallClock::getInstance().advance(kFrameSeconds);
    Director* d = director();
    // The test is on the director's loop, not on inBackground_: an application whose background
    // hook leaves the loop running keeps getting frames.
    if (d->isAnimating()) d->mainLoop(kFrameSeconds);
    ++framesStepped_;
    syncSceneStack();
}

int Driver::advanceFrames(int frames) {
    const std::uint64_t before = director()->getFrameCount();
    for (int i = 0; i < frames; ++i) stepFrame();
    // Counted from the director, not from the loop. Example: 60 frames asked for with the loop
    // stopped during the last 20 return 40. Zero or negative frames return 0.
    return static_cast<int>(director()->getFrameCount() - before);
}

int Driver::advance(double seconds) {
    return advanceFrames(framesFor(seconds));
}

// A timeout of 0.5 s allows 30 frames and up to 31 checks. A timeout of 0 checks once and steps no
// frame, and a condition that already holds costs no frame either.
bool Driver::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const int frames = framesFor(timeoutSeconds);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        stepFrame();
    }
    return done();
}

double Driver::now() const {
    return Director::getInstance()->getTotalTime();
}

// Moves forward only, since WallClock::advance ignores negative steps. The director's time and the
// frame counters stay as they are, so scheduled actions do not progress.
void Driver::jumpClock(double seconds) {
    WallClock::getInstance().advance(seconds);
}

// ---- Input -----------------------------------------------------------------------------------------

void Driver::queueAndStep(const std::function<void()>& queue) {
    queue();
    stepFrame();
}

void Driver::tap(const Vec2& p) {
    queueAndStep([&] {
        director()->queueTouchBegan(p);
        director()->queueTouchEnded(p);
    });
}

bool Driver::tapNode(const Node* node) {
    if (!node) return false;
    // The centre is worked out before the frame runs and the node is not used afterwards, so the
    // tap's handler may destroy it.
    tap(worldCentre(*node));
    return true;
}

void Driver::tapPixel(const Vec2& pixel) {
    if (const View* view = director()->getView()) {
        tap(view->frameToDesign(pixel));
        return;
    }
    // A frame size of zero or less is replaced by the design size, which keeps the divisions below
    // valid.
    const float w = options_.frameWidth > 0.0f ? options_.frameWidth : kDesignWidth;
    const float h = options_.frameHeight > 0.0f ? options_.frameHeight : kDesignHeight;
    // Pixels count y downwards from the top and design points count it upwards, hence h - pixel.y.
    // Example with a 1280x720 frame: pixel (640, 180) becomes half the design width and three
    // quarters of the design height.
    tap(Vec2(pixel.x * kDesignWidth / w, (h - pixel.y) * kDesignHeight / h));
}

void Driver::touchBegan(const Vec2& p) {
    queueAndStep([&] { director()->queueTouchBegan(p); });
}
void Driver::touchMoved(const Vec2& p) {
    queueAndStep([&] { director()->queueTouchMoved(p); });
}
void Driver::touchEnded(const Vec2& p) {
    queueAndStep([&] { director()->queueTouchEnded(p); });
}
void Driver::touchCancelled() {
    queueAndStep([&] { director()->queueTouchCancelled(); });
}

void Driver::drag(const Vec2& from, const Vec2& to, int steps) {
    touchBegan(from);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps t runs 0.2, 0.4, 0.6, 0.8, 1.0, so the last move lands on the end point
        // before the touch ends there. With steps at 0 or less the loop is skipped, nothing is
        // divided, and two frames remain.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMoved(from + (to - from) * t);
    }
    touchEnded(to);
}

void Driver::key(int keyCode) {
    queueAndStep([&] {
        director()->queueKey(keyCode, true);
        director()->queueKey(keyCode, false);
    });
}

void Driver::back() {
    key(KeyCode::Back);
}

// ---- Life cycle ------------------------------------------------------------------------------------

void Driver::background() {
    if (Application* app = application()) app->applicationDidEnterBackground();
    // Records that the driver sent the application away, even if none is installed. Frames do not
    // depend on it; the director's own state decides whether they run.
    inBackground_ = true;
}

void Driver::foreground() {
    if (Application* app = application()) app->applicationWillEnterForeground();
    inBackground_ = false;
}

bool Driver::fireNative(std::string_view name) {
    NativeEntryPoint entry = Registry::nativeEntryPoint(name);
    if (!entry) {
        Log::warning(kTag, "no native entry point named " + std::string(name));
        return false;
    }
    // The entry point runs at once, outside a frame. A scene change it makes reaches stack_ at the
    // next frame or the next sceneStack() call.
    entry(JavaBridge::getInstance().env(), &nativeThis_);
    return true;
}

// ---- Finding nodes ---------------------------------------------------------------------------------

Scene* Driver::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

Node* Driver::find(const NodePredicate& match, int index) const {
    return findNth(runningScene(), match, index);
}
std::vector<Node*> Driver::findAll(const NodePredicate& match) const {
    // Qualified because the member of the same name hides the free function inside the class.
    return testkit::findAll(runningScene(), match);
}
Node* Driver::findByImage(const std::string& image, int index) const {
    return find(byImage(image), index);
}
Node* Driver::findByText(const std::string& text, int index) const {
    return find(byText(text), index);
}
Node* Driver::findBySkeleton(const std::string& skeleton, int index) const {
    return find(bySkeleton(skeleton), index);
}
Node* Driver::findByTag(int tag, int index) const {
    return find(byTag(tag), index);
}
Node* Driver::findByType(const std::string& typeName, int index) const {
    return find(byType(typeName), index);
}
Node* Driver::findByName(const std::string& name, int index) const {
    return find(byName(name), index);
}

// Replays the scene changes logged since the last call, using a cursor of its own so that reads
// and dumps do not disturb it. Example: Run A, Push B, Replace C gives [A, C]. The result is then
// fitted to the director's depth at the bottom end: with depth 3 and just [B] known it becomes [?,
// ?, B].
void Driver::syncSceneStack() {
    const auto& log = Director::getInstance()->getSceneLog();
    for (const SceneChange& c : since(log, stackCursor_)) {
        switch (c.kind) {
        case SceneChange::Kind::Run:
            stack_.assign(1, c.to);
            break;
        case SceneChange::Kind::Replace:
            // With the entry being replaced unknown, the new scene is added instead, as back() on
            // an empty vector is undefined.
            if (stack_.empty())
                stack_.push_back(c.to);
            else
                stack_.back() = c.to;
            break;
        case SceneChange::Kind::Push:
            stack_.push_back(c.to);
            break;
        case SceneChange::Kind::Pop:
            if (!stack_.empty()) stack_.pop_back();
            break;
        case SceneChange::Kind::End:
            break;
        }
    }
    // The director is the authority on depth and top; the log only names the scenes below.
    const std::size_t depth = Director::getInstance()->getSceneStackDepth();
    while (stack_.size() > depth) stack_.erase(stack_.begin());
    while (stack_.size() < depth) stack_.insert(stack_.begin(), "?");
    // The live scene overrides the name taken from the log, which also replaces a "?" that padding
    // left on top.
    if (const Scene* top = runningScene()) stack_.back() = top->typeName();
}

std::vector<std::string> Driver::sceneStack() {
    // Synced again here because scenes can change between frames, for example through
    // fireNative().
    syncSceneStack();
    return stack_;
}

// ---- Logs ------------------------------------------------------------------------------------------

const std::vector<AudioCall>& Driver::audioCalls() const {
    return AudioEngine::getInstance().calls();
}
std::vector<AudioCall> Driver::newAudioCalls() {
    return AudioEngine::getInstance().callsSince(reads_.audio);
}
const std::vector<JavaCall>& Driver::bridgeCalls() const {
    return JavaBridge::getInstance().calls();
}
std::vector<JavaCall> Driver::newBridgeCalls() {
    return since(bridgeCalls(), reads_.bridge);
}
const std::vector<std::string>& Driver::urls() const {
    return platform_access::openedUrls();
}
std::vector<std::string> Driver::newUrls() {
    return since(urls(), reads_.urls);
}
const std::vector<SceneChange>& Driver::sceneLog() const {
    return Director::getInstance()->getSceneLog();
}
std::vector<SceneChange> Driver::newSceneChanges() {
    return since(sceneLog(), reads_.scenes);
}
const std::vector<SkeletonLogEntry>& Driver::skeletonLog() const {
    return SkeletonLog::entries();
}
std::vector<SkeletonLogEntry> Driver::newSkeletonAnimations() {
    return since(skeletonLog(), reads_.skeleton);
}

void Driver::drainEngineLog() {
    std::vector<LogEntry> lines = Log::entries();
    Log::clear();
    logLines_.insert(logLines_.end(), std::make_move_iterator(lines.begin()),
                     std::make_move_iterator(lines.end()));
}

const std::vector<LogEntry>& Driver::logLines() {
    drainEngineLog();
    return logLines_;
}
std::vector<LogEntry> Driver::newLogLines() {
    drainEngineLog();
    // The cursor counts positions in logLines_, which grows until the next launch, so emptying the
    // engine's log does not disturb it.
    return since(logLines_, reads_.log);
}

// ---- JSON ------------------------------------------------------------------------------------------

json Driver::toJson(const AudioCall& call) {
    json j = {{"time", call.time}, {"op", audioOpName(call.op)}};
    // The keys depend on the operation: Play and Stop carry an id, Play also has file, loop and
    // volume, and other operations have just time and op.
    if (call.op == AudioOp::Play || call.op == AudioOp::Stop) j["id"] = call.id;
    if (call.op == AudioOp::Play) {
        j["file"] = call.file;
        j["loop"] = call.loop;
        j["volume"] = tidy(call.volume);
    }
    return j;
}

json Driver::toJson(const JavaCall& call) {
    // A call without an argument still gets the "argument" key, set to null, so entries have the
    // same keys.
    return {{"class", call.classPath},
            {"method", call.method},
            {"signature", call.signature},
            {"argument", call.argument ? json(*call.argument) : json(nullptr)},
            {"found", call.found}};
}

json Driver::toJson(const SceneChange& change) {
    // A negative fade is written as null, while 0 stays a number.
    return {{"kind", toString(change.kind)},
            {"from", change.from},
            {"to", change.to},
            {"fade", change.fade < 0.0f ? json(nullptr) : json(tidy(change.fade))},
            {"time", change.time},
            {"frame", change.frame}};
}

json Driver::toJson(const SkeletonLogEntry& entry) {
    return {{"time", entry.time},
            {"skeleton", entry.skeleton},
            {"track", entry.track},
            {"animation", entry.animation},
            {"loop", entry.loop}};
}

json Driver::dumpScene() const {
    const Scene* scene = runningScene();
    return scene ? dumpNode(*scene) : json(nullptr);
}

json Driver::dumpSave() const {
    json out = json::object();
    for (const auto& [key, value] : SettingsStore::getInstance().values()) {
        // The visit hands over the stored alternative with its real type, which is what gives each
        // value its JSON type. The key is captured through k = key because a structured binding
        // cannot be captured by name before C++20.
        std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
    }
    return out;
}

json Driver::dumpSounds() {
    return arrayOf(AudioEngine::getInstance().callsSince(dumps_.audio));
}

json Driver::dumpBridge() {
    return arrayOf(since(bridgeCalls(), dumps_.bridge));
}

json Driver::dumpUrls() {
    return json(since(urls(), dumps_.urls));
}

// Not a pure read: it syncs the scene stack and moves the dump cursor, so a second call straight
// after it reports an empty "transitions". newSceneChanges() has its own cursor and is unaffected.
json Driver::dumpDirector() {
    Director* d = director();
    const Scene* running = d->getRunningScene();
    return {{"stack", sceneStack()},
            {"depth", d->getSceneStackDepth()},
            {"running", running ? json(running->typeName()) : json(nullptr)},
            {"transitions", arrayOf(since(d->getSceneLog(), dumps_.scenes))},
            {"inTransition", d->isInTransition()},
            {"ended", d->isEnded()},
            {"animating", d->isAnimating()},
            {"frame", d->getFrameCount()},
            {"time", d->getTotalTime()}};
}

json Driver::dumpGlobals() const {
    const GlobalsDump& dump = Registry::globalsDump();
    return dump ? dump() : json::object();
}

// ---- Helpers ---------------------------------------------------------------------------------------

Director* Driver::director() {
    return Director::getInstance();
}

Application* Driver::application() const {
    return ApplicationOwner::get();
}

double Driver::epochOfLocal(int year, int month, int day, int hour, int minute, int second) {
    // Weekday, yearDay and dst keep their defaults, as fromLocalTime does not read them. Example:
    // 2024, 1, 1 in a UTC zone gives 1704067200, the default clock start.
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return static_cast<double>(WallClock::fromLocalTime(t));
}

} // namespace engine::testkit
