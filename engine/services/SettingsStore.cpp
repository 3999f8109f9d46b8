#include "engine/services/SettingsStore.h"

#include "engine/services/FileIo.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/ServiceInstance.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

namespace engine {

using nlohmann::json;

namespace {

constexpr const char* kTag = "settings";
constexpr std::chrono::milliseconds kDefaultSyncDelay{500};
// After a failed sync the same state is tried again this much later (unless a booking comes first).
constexpr std::chrono::seconds kSyncRetry{5};

// ---- file text ---------------------------------------------------------------------------------
// The file is the document {"values": {...}, "version": 1} as nlohmann-json dumps it with an
// indent of one space: keys sorted, one line per member. Each value's lines are made once, when
// it changes, so that writing the file only joins them.

std::string jsonString(std::string_view text) {
    // Text that is not UTF-8 is stored with U+FFFD in place of the bad bytes.
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string entryText(std::string_view key, const SettingValue& value) {
    std::string type, v;
    if (auto* i = std::get_if<int>(&value)) {
        type = "int";
        v = std::to_string(*i);
    } else if (auto* b = std::get_if<bool>(&value)) {
        type = "bool";
        v = *b ? "true" : "false";
    } else {
        type = "string";
        v = jsonString(std::get<std::string>(value));
    }
    std::string out;
    out.reserve(key.size() + v.size() + 40);
    out += "  ";
    out += jsonString(key);
    out += ": {\n   \"t\": \"";
    out += type;
    out += "\",\n   \"v\": ";
    out += v;
    out += "\n  }";
    return out;
}

template <class Entries> std::string documentText(const Entries& entries) {
    if (entries.empty()) return "{\n \"values\": {},\n \"version\": 1\n}\n";
    constexpr std::string_view open = "{\n \"values\": {\n";
    constexpr std::string_view close = "\n },\n \"version\": 1\n}\n";
    std::size_t size = open.size() + close.size();
    for (const auto& [key, text] : entries) size += text.size() + 2;
    std::string out;
    out.reserve(size);
    out += open;
    bool first = true;
    for (const auto& [key, text] : entries) {
        if (!first) out += ",\n";
        first = false;
        out += text;
    }
    out += close;
    return out;
}

} // namespace

// ---- the sync thread ---------------------------------------------------------------------------

// Brings bookings to the device off the game thread. A booking hands over the file's new bytes;
// the first one not yet synced sets the time of the next sync, later ones only replace the bytes,
// so one sync covers every booking before it. A sync fsyncs the settings file, writes the bytes
// to the synced copy (temporary file, fsync, rename) and fsyncs the folder. Syncs run one at a
// time, on the thread or in syncNow(); a sync under way is never cut short.
class SettingsStore::Syncer {
public:
    explicit Syncer(SettingsStore& store) : store_(store) {}
    ~Syncer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Only the first booking after a sync wakes the thread (to set its timer); later ones find it
    // waiting for that time already.
    void booked(std::shared_ptr<fileio::FileLayer> layer, std::string path, std::string bytes) {
        bool first;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            first = !pending_;
            if (first) due_ = Clock::now() + delay_;
            pending_ = Job{std::move(layer), std::move(path), std::move(bytes)};
            if (background_ && !thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        if (first) wake_.notify_one();
    }

    bool syncNow() {
        std::lock_guard<std::mutex> syncing(syncing_);
        std::optional<Job> job = take();
        if (!job) return lastOk_;
        return perform(*job);
    }

    // Forgets the bookings not yet synced (the store moves elsewhere); waits for a sync under way.
    void drop() {
        std::lock_guard<std::mutex> syncing(syncing_);
        take();
    }

    // Off, a running thread only waits; on again, it (or a new one) syncs what is pending.
    void setBackground(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            background_ = on;
            if (on && pending_ && !thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    void setDelay(std::chrono::milliseconds delay) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            delay_ = delay;
            if (pending_) due_ = std::min(due_, Clock::now() + delay_);
        }
        wake_.notify_one();
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        std::shared_ptr<fileio::FileLayer> layer;
        std::string path;
        std::string bytes;
    };

    std::optional<Job> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(pending_, std::nullopt);
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (!pending_ || !background_) {
                wake_.wait(lock);
            } else if (Clock::now() < due_) {
                wake_.wait_until(lock, due_);
            } else {
                lock.unlock();
                {
                    std::lock_guard<std::mutex> syncing(syncing_);
                    if (std::optional<Job> job = take()) perform(*job);
                }
                lock.lock();
            }
        }
    }

    // Called with syncing_ held.
    bool perform(Job& job) {
        fileio::FileLayer& files = *job.layer;
        const std::string synced = job.path + kSyncedSuffix;
        const std::string temp = fileio::uniqueTempPathFor(synced);
        std::string error;
        const bool ok = files.syncFile(job.path, error) && files.write(temp, job.bytes, error) &&
                        files.syncFile(temp, error) && files.rename(temp, synced, error) &&
                        files.syncFolder(fileio::folderOf(job.path), error);
        if (!ok) {
            std::string ignored;
            files.remove(temp, ignored);
            std::lock_guard<std::mutex> lock(mutex_);
            if (!pending_ && !stopping_) {
                pending_ = std::move(job);
                due_ = Clock::now() + kSyncRetry;
            }
        }
        lastOk_ = ok;
        store_.recordSync(ok, error);
        return ok;
    }

    SettingsStore& store_;
    std::mutex mutex_; // guards pending_, due_, delay_, stopping_, background_
    std::condition_variable wake_;
    std::optional<Job> pending_;
    Clock::time_point due_{};
    std::chrono::milliseconds delay_ = kDefaultSyncDelay;
    bool stopping_ = false;
    bool background_ = true;
    std::mutex syncing_; // held while a sync runs
    bool lastOk_ = true; // guarded by syncing_
    std::thread thread_;
};

// ---- the store ---------------------------------------------------------------------------------

SettingsStore::SettingsStore()
    : layer_(fileio::systemFileLayer()), syncer_(std::make_unique<Syncer>(*this)) {}

// The sync thread stops before anything it reports to goes.
SettingsStore::~SettingsStore() {
    syncer_.reset();
}

SettingsStore& SettingsStore::getInstance() {
    return ServiceInstance<SettingsStore>::get([] {
        auto* store = new SettingsStore();
        store->folder_ = FileUtils::defaultWritablePath();
        if (store->folder_.empty()) Log::warning(kTag, "no home folder: progress is kept in memory only");
        return store;
    });
}

// A fresh store has no save folder until one is set.
void SettingsStore::resetInstance() {
    ServiceInstance<SettingsStore>::reset([] { return new SettingsStore(); });
}

void SettingsStore::dropMemory() {
    syncer_->drop();
    lock_.reset();
    lockProblem_.clear();
    values_.clear();
    entryText_.clear();
    loaded_ = false;
    dirty_ = false;
    folderMade_ = false;
    flushBlocked_ = false;
}

void SettingsStore::setSaveFolder(std::string folder) {
    Guard guard(mutex_);
    dropMemory();
    folder_ = std::move(folder);
}

void SettingsStore::setFileLayer(std::shared_ptr<fileio::FileLayer> layer) {
    Guard guard(mutex_);
    dropMemory();
    layer_ = layer ? std::move(layer) : fileio::systemFileLayer();
}

std::string SettingsStore::filePath() const {
    Guard guard(mutex_);
    if (folder_.empty()) return {};
    std::string path = folder_;
    if (path.back() != '/') path += '/';
    return path + kFileName;
}

// ---- typed access -------------------------------------------------------------------------------

const SettingValue* SettingsStore::find(std::string_view key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::getIntegerForKey(std::string_view key, int defaultValue) {
    Guard guard(mutex_);
    const SettingValue* v = find(key);
    if (!v) return defaultValue;
    if (auto* i = std::get_if<int>(v)) return *i;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    return defaultValue;
}

bool SettingsStore::getBoolForKey(std::string_view key, bool defaultValue) {
    Guard guard(mutex_);
    const SettingValue* v = find(key);
    if (!v) return defaultValue;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* i = std::get_if<int>(v)) return *i != 0;
    return defaultValue;
}

std::string SettingsStore::getStringForKey(std::string_view key, const std::string& defaultValue) {
    Guard guard(mutex_);
    const SettingValue* v = find(key);
    if (!v) return defaultValue;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    return defaultValue;
}

// A value written again unchanged changes nothing, so it books nothing either.
void SettingsStore::store(std::string_view key, SettingValue value) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    entryText_.insert_or_assign(it->first, entryText(key, it->second));
    dirty_ = true;
}

void SettingsStore::setIntegerForKey(std::string_view key, int value) {
    Guard guard(mutex_);
    store(key, SettingValue(value));
}

void SettingsStore::setBoolForKey(std::string_view key, bool value) {
    Guard guard(mutex_);
    store(key, SettingValue(value));
}

void SettingsStore::setStringForKey(std::string_view key, std::string value) {
    Guard guard(mutex_);
    store(key, SettingValue(std::move(value)));
}

bool SettingsStore::hasKey(std::string_view key) {
    Guard guard(mutex_);
    return find(key) != nullptr;
}

const SettingsMap& SettingsStore::values() {
    Guard guard(mutex_);
    ensureLoaded();
    return values_;
}

std::string SettingsStore::toJson() {
    Guard guard(mutex_);
    return serialize(values());
}

// ---- file format --------------------------------------------------------------------------------

std::string SettingsStore::serialize(const SettingsMap& values) {
    std::map<std::string_view, std::string> entries;
    for (const auto& [key, value] : values) entries.emplace(key, entryText(key, value));
    return documentText(entries);
}

std::optional<SettingsMap> SettingsStore::parse(std::string_view text) {
    json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || *version != kFormatVersion)
        return std::nullopt;
    auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) return std::nullopt;

    SettingsMap out;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const json& entry = it.value();
        if (!entry.is_object()) return std::nullopt;
        auto t = entry.find("t");
        auto v = entry.find("v");
        if (t == entry.end() || v == entry.end() || !t->is_string()) return std::nullopt;
        const std::string& type = t->get_ref<const std::string&>();
        if (type == "int") {
            if (!v->is_number_integer()) return std::nullopt;
            if (v->is_number_unsigned()) {
                auto u = v->get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
                out.emplace(it.key(), SettingValue(static_cast<int>(u)));
            } else {
                auto i = v->get<std::int64_t>();
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                    return std::nullopt;
                out.emplace(it.key(), SettingValue(static_cast<int>(i)));
            }
        } else if (type == "bool") {
            if (!v->is_boolean()) return std::nullopt;
            out.emplace(it.key(), SettingValue(v->get<bool>()));
        } else if (type == "string") {
            if (!v->is_string()) return std::nullopt;
            out.emplace(it.key(), SettingValue(v->get<std::string>()));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// ---- loading ------------------------------------------------------------------------------------

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    load();
}

// Reads and parses one save file into values_; false (and why) when that fails.
bool SettingsStore::loadFile(const std::string& path, std::string& why) {
    std::string text, error;
    if (!layer_->read(path, text, error)) {
        why = "unreadable (" + error + ")";
        return false;
    }
    std::optional<SettingsMap> parsed = parse(text);
    if (!parsed) {
        why = text.empty() ? "empty" : "malformed or truncated";
        return false;
    }
    values_ = std::move(*parsed);
    for (const auto& [key, value] : values_) entryText_.emplace(key, entryText(key, value));
    return true;
}

std::string SettingsStore::lockPath() const {
    return filePath() + kLockSuffix;
}

// Takes the folder's lock; false (saving blocked, one error in the log) when another game holds
// it or it cannot be taken.
bool SettingsStore::takeLock() {
    if (lock_) return true;
    fileio::LockResult result = layer_->lockFolder(lockPath());
    if (result.lock) {
        lock_ = std::move(result.lock);
        return true;
    }
    lockProblem_ = "the save folder " + folder_ + " " +
                   (result.busy ? result.error : "cannot be locked (" + result.error + ")") +
                   ": progress is not saved";
    flushBlocked_ = true;
    Log::error(kTag, lockProblem_);
    std::lock_guard<std::mutex> lock(statusMutex_);
    ++status_.failures;
    status_.healthy = false;
    status_.lastError = lockProblem_;
    return false;
}

// Whatever a booking or a sync left behind when it never reached its rename: its temporary file
// (the names of every version so far), or something else under such a name. Files are removed;
// anything else (a folder) is moved aside, so that no leftover can stop a booking.
void SettingsStore::clearLeftovers() {
    const std::string path = filePath();
    const std::string folder = fileio::folderOf(path);
    const std::string prefixes[] = {fileio::nameOf(fileio::tempPathFor(path)),
                                    fileio::nameOf(fileio::tempPathFor(path + kSyncedSuffix))};
    std::vector<std::string> names = layer_->list(folder);
    for (const std::string& prefix : prefixes)
        if (std::find(names.begin(), names.end(), prefix) == names.end() &&
            layer_->exists(folder + "/" + prefix))
            names.push_back(prefix);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const bool ours =
            std::any_of(std::begin(prefixes), std::end(prefixes), [&](const std::string& prefix) {
                return name.compare(0, prefix.size(), prefix) == 0;
            });
        if (!ours) continue;
        const std::string leftover = folder + "/" + name;
        std::string error;
        if (layer_->remove(leftover, error)) {
            Log::info(kTag, "removed unfinished save " + leftover);
            continue;
        }
        const std::string aside = moveAside(leftover, path + ".leftover-");
        if (aside.empty())
            Log::error(kTag, "the leftover " + leftover + " can be neither removed (" + error +
                                 ") nor moved aside");
        else
            Log::warning(kTag, "moved the leftover " + leftover + " aside as " + aside + " (" + error + ")");
    }
}

void SettingsStore::load() {
    values_.clear();
    entryText_.clear();
    dirty_ = true; // until the file is known to hold what is in memory
    if (folder_.empty()) return;
    const std::string path = filePath();
    const std::string synced = path + kSyncedSuffix;

    // A folder that does not exist yet holds nothing: it is made, and locked, by the first booking.
    const bool folderThere = layer_->exists(folder_);
    // Another game on the folder: its files are read but never changed.
    const bool owned = !folderThere || takeLock();
    if (owned && folderThere) clearLeftovers();

    std::string problem; // what was wrong with the current file, and where it went
    if (layer_->exists(path)) {
        std::string why;
        if (loadFile(path, why)) {
            dirty_ = false;
            return;
        }
        const std::string aside = owned ? keepCorruptFileAside(path) : std::string();
        problem = "save file " + path + " is " + why +
                  (aside.empty() ? (owned ? " and could not be moved aside" : "") : "; kept as " + aside);
    } else if (layer_->exists(synced)) {
        problem = "save file " + path + " is missing";
    } else {
        return; // first run
    }

    std::string syncedWhy;
    const bool fellBack = layer_->exists(synced) && loadFile(synced, syncedWhy);
    std::string outcome = fellBack
                              ? ", loaded the last synced copy " + synced
                              : (syncedWhy.empty() ? "" : ", the last synced copy is " + syncedWhy + " too") +
                                    std::string(", starting from defaults");
    if (flushBlocked_) {
        Log::error(kTag, problem + outcome + " without saving");
    } else {
        Log::warning(kTag, problem + outcome);
    }
}

// The first free `<prefix>N` the entry was renamed to; "" when it could not be moved.
std::string SettingsStore::moveAside(const std::string& path, const std::string& prefix) {
    for (int n = 1; n < 100000; ++n) {
        std::string aside = prefix + std::to_string(n);
        if (layer_->exists(aside)) continue;
        std::string error;
        if (layer_->rename(path, aside, error)) return aside;
        break;
    }
    return {};
}

// The path the bad file was moved to; "" (and no more bookings) when it could not be moved.
std::string SettingsStore::keepCorruptFileAside(const std::string& path) {
    std::string aside = moveAside(path, path + ".corrupt-");
    if (aside.empty()) flushBlocked_ = true;
    return aside;
}

// ---- booking ------------------------------------------------------------------------------------

bool SettingsStore::flush() {
    Guard guard(mutex_);
    ensureLoaded();
    if (batchDepth_ > 0) return true;
    return book();
}

// The outermost batch holds the store's lock until it ends (see the header).
void SettingsStore::beginBatch() {
    mutex_.lock();
    ++batchDepth_;
}

bool SettingsStore::endBatch() {
    Guard guard(mutex_);
    if (batchDepth_ == 0) {
        Log::warning(kTag, "a batch was closed that was never opened");
        return false;
    }
    mutex_.unlock(); // the hold of beginBatch(); `guard` keeps the lock to the end
    if (--batchDepth_ > 0) return true;
    ensureLoaded();
    return book();
}

SettingsStore::Batch::Batch() : Batch(SettingsStore::getInstance()) {}
SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) {
    store_.beginBatch();
}
SettingsStore::Batch::~Batch() {
    store_.endBatch();
}

// Writes the whole state to the temporary file and renames it over the settings file, then hands
// the bytes to the sync thread.
bool SettingsStore::book() {
    if (folder_.empty()) {
        dirty_ = false;
        return true;
    }
    if (flushBlocked_) return false;
    if (!dirty_) return true;

    const std::string path = filePath();
    const std::string temp = fileio::uniqueTempPathFor(path);
    std::string bytes = documentText(entryText_);
    std::string error;
    bool written = folderMade_ && lock_ && layer_->write(temp, bytes, error);
    if (!written) {
        // The folder is made (and locked) on the first booking, and again when it went away since.
        written = layer_->makeFolder(folder_, error);
        if (written && !takeLock()) return false;
        written = written && layer_->write(temp, bytes, error);
        folderMade_ = written;
    }
    if (!written) {
        recordBooking(false, error);
        return false;
    }
    if (stopAfterTemp_) return false;
    if (!layer_->rename(temp, path, error)) {
        std::string ignored;
        layer_->remove(temp, ignored);
        recordBooking(false, error);
        return false;
    }
    dirty_ = false;
    recordBooking(true, {});
    syncer_->booked(layer_, path, std::move(bytes));
    return true;
}

// ---- syncing and status -------------------------------------------------------------------------

bool SettingsStore::syncNow() {
    Guard guard(mutex_);
    const bool booked = batchDepth_ > 0 || !dirty_ || book();
    return syncer_->syncNow() && booked;
}

void SettingsStore::setSyncDelay(std::chrono::milliseconds delay) {
    syncer_->setDelay(delay);
}

void SettingsStore::setBackgroundSync(bool on) {
    syncer_->setBackground(on);
}

SettingsStore::SaveStatus SettingsStore::saveStatus() const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    return status_;
}

// A failure is logged once when saving starts failing, and once more when it works again.
void SettingsStore::recordBooking(bool ok, const std::string& error) {
    std::lock_guard<std::mutex> lock(statusMutex_);
    if (ok) {
        ++status_.writes;
        if (bookingFailing_) Log::info(kTag, "saving works again");
        bookingFailing_ = false;
    } else {
        ++status_.failures;
        status_.lastError = "cannot save: " + error;
        if (!bookingFailing_) Log::error(kTag, status_.lastError);
        bookingFailing_ = true;
    }
    status_.healthy = !bookingFailing_ && !syncFailing_;
    if (status_.healthy) status_.lastError.clear();
}

// Called from the sync thread as well as from syncNow().
void SettingsStore::recordSync(bool ok, const std::string& error) {
    std::lock_guard<std::mutex> lock(statusMutex_);
    if (ok) {
        ++status_.syncs;
        if (syncFailing_) Log::info(kTag, "syncing the save works again");
        syncFailing_ = false;
    } else {
        ++status_.failures;
        status_.lastError = "cannot sync the save to the device: " + error;
        if (!syncFailing_) Log::error(kTag, status_.lastError);
        syncFailing_ = true;
    }
    status_.healthy = !bookingFailing_ && !syncFailing_;
    if (status_.healthy) status_.lastError.clear();
}

} // namespace engine
