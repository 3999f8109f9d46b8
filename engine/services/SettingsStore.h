#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

namespace fileio {
class FileLayer;
class FolderLock;
} // namespace fileio

// One stored setting: an integer, a bool or a string.
using SettingValue = std::variant<int, bool, std::string>;
using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

// The key-value store that holds the saved progress. Values are typed; reads of an absent key
// give the default. An integer reads as a bool (non-zero is true) and a bool as an integer (0/1);
// a string and a number never read as each other (the default is returned).
//
// The store lives in memory and flush() books it into `<saveFolder>/settings.json`: the whole
// state is written to a temporary file that is renamed over the save, so when flush() returns
// the new state is in the file system and a kill at any moment leaves either the previous or the
// new file. Bringing it to the device (fsync of the file and the folder) is left to a sync thread
// that runs at most one sync at a time, about half a second after the first change it has not
// synced yet; syncNow() does it at once (before going to the background, at exit). Each sync also
// leaves `settings.json.synced`, the last state known to be on the device.
//
// Changes made between beginBatch() and the matching endBatch() (see Batch) land in one booking
// or not at all. The file is read on first use; a missing one reads as empty, an unreadable one
// is renamed to `settings.json.corrupt-N` (never overwritten) and the last synced copy is loaded
// in its place (defaults when there is none), with one warning in the log. Anything that is no
// regular file (a folder, a FIFO, a device, a socket) in place of the file is unreadable in the
// same way; the warning names the cause.
//
// One game per save folder: the store locks `settings.json.lock` (an advisory lock, see
// fileio::lockFile) when it loads, or at the first booking when the folder is made then, and holds
// it until the folder changes or the store goes. When another process holds it the store reads
// the files but changes nothing in the folder: no booking, no cleanup (lockProblem() and
// saveStatus() say why). Temporary files get a name no other write uses; whatever a booking or a
// sync left under those names is removed at load (an info line), or moved aside as
// `settings.json.leftover-N` with a warning when it cannot be removed (a folder).
//
// Every call may come from any thread (the Java side's callbacks book from theirs): each takes
// the store's lock, and an open batch keeps it until it ends, so no other thread's booking takes
// half of a batch. values() hands out the map itself: the game thread's only.
class SettingsStore {
public:
    static SettingsStore& getInstance();
    // A fresh store for tests: nothing loaded, no save folder (memory only), the real file system
    // and no fault hook. The old store is dropped as a kill would leave it: what it booked is in
    // the file system, what it had not synced is not synced.
    static void resetInstance();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Where the settings file lives; "" keeps the store in memory only. Changing it drops the
    // values in memory and any sync not yet started; the new folder's file is read on next use.
    // The application's store starts with FileUtils::defaultWritablePath().
    void setSaveFolder(std::string folder);
    const std::string& saveFolder() const { return folder_; }
    // Why the store does not save in its folder because it could not lock it (another game holds
    // it); "" when it holds the lock or has not tried yet.
    std::string lockProblem() const {
        Guard guard(mutex_);
        return lockProblem_;
    }
    // The settings file's full path ("" when in memory only).
    std::string filePath() const;

    int getIntegerForKey(std::string_view key, int defaultValue = 0);
    bool getBoolForKey(std::string_view key, bool defaultValue = false);
    std::string getStringForKey(std::string_view key, const std::string& defaultValue = {});
    void setIntegerForKey(std::string_view key, int value);
    void setBoolForKey(std::string_view key, bool value);
    void setStringForKey(std::string_view key, std::string value);
    bool hasKey(std::string_view key);
    // The setters change the values in memory only; reads see a change at once. It reaches the
    // file with the next booking (flush(), the end of the outermost batch, or syncNow()), which
    // writes the whole state: a change made without a flush() joins whatever is booked next, and
    // a kill before that loses it.
    //
    // Whether something changed since the file last took the values.
    bool hasUnbookedChanges() const {
        Guard guard(mutex_);
        return dirty_;
    }

    // Books every value into the settings file (see above). True when the file now holds them
    // (always true in memory only, and when nothing changed since the last booking). Failures
    // are logged and kept in saveStatus(); the values stay in memory and the next booking tries
    // again. Inside a batch it only marks the batch for booking and answers true.
    bool flush();

    // Opens a batch: changes made until the matching endBatch() are booked together when the
    // outermost batch ends (nested batches join the outer one). Reads see the new values at once.
    void beginBatch();
    // Closes a batch. The outermost one books the changes made since the last booking, in one
    // replace of the file; true when they landed (or there was nothing to book).
    bool endBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // A batch for one scope.
    class Batch {
    public:
        Batch();
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };

    // Books the changes not booked yet (unless a batch is open: it books them when it ends), then
    // brings everything booked to the device now, on the calling thread (waiting for a sync already
    // running). True when it is there. Called on the game thread (it may book).
    bool syncNow();
    // How long after the first change the sync thread waits before it syncs (default 500 ms).
    void setSyncDelay(std::chrono::milliseconds delay);
    // Whether bookings are brought to the device in the background (the default). Off, no sync
    // thread runs and only syncNow() syncs: for a save folder that is thrown away at the end.
    void setBackgroundSync(bool on);

    // How saving goes, for the host to show: false `healthy` and the reason while the last
    // booking or sync failed.
    struct SaveStatus {
        bool healthy = true;
        std::string lastError;
        // Failed bookings and syncs so far.
        std::uint64_t failures = 0;
        // Bookings written (replaces of the file) and syncs done so far.
        std::uint64_t writes = 0;
        std::uint64_t syncs = 0;
    };
    SaveStatus saveStatus() const;

    // Puts a file layer under the store (tests inject faults); null puts back the real file
    // system. Drops what is in memory, like setSaveFolder().
    void setFileLayer(std::shared_ptr<fileio::FileLayer> layer);

    // Every stored value, by key.
    const SettingsMap& values();
    // The same as the settings file holds it (see serialize()).
    std::string toJson();

    // Test hook: when set, flush() writes the temporary file and then stops before the rename,
    // as if the process had been killed there.
    void setStopFlushAfterTempWrite(bool on) { stopAfterTemp_ = on; }

    // The file format, also used by the fuzzer: {"version":1,"values":{"key":{"t":"int","v":5}}}
    // with "t" one of "int", "bool", "string". parse() gives nothing for anything else.
    static std::string serialize(const SettingsMap& values);
    static std::optional<SettingsMap> parse(std::string_view text);

    static constexpr const char* kFileName = "settings.json";
    // Beside the settings file: the state of the last sync.
    static constexpr const char* kSyncedSuffix = ".synced";
    // Beside the settings file: the lock a game holds on its save folder.
    static constexpr const char* kLockSuffix = ".lock";
    static constexpr int kFormatVersion = 1;

private:
    class Syncer;
    SettingsStore();
    void ensureLoaded();
    void load();
    bool loadFile(const std::string& path, std::string& why);
    std::string keepCorruptFileAside(const std::string& path);
    std::string moveAside(const std::string& path, const std::string& prefix);
    std::string lockPath() const;
    bool takeLock();
    void clearLeftovers();
    const SettingValue* find(std::string_view key);
    void store(std::string_view key, SettingValue value);
    bool book();
    void recordBooking(bool ok, const std::string& error);
    void recordSync(bool ok, const std::string& error);
    void dropMemory();

    std::string folder_;
    std::shared_ptr<fileio::FileLayer> layer_;
    SettingsMap values_;
    // Each value as the file writes it, so that a booking only joins text.
    std::map<std::string, std::string, std::less<>> entryText_;
    bool loaded_ = false;
    // Values changed since the file last took them.
    bool dirty_ = false;
    bool folderMade_ = false;
    int batchDepth_ = 0;
    bool stopAfterTemp_ = false;
    // Set when a bad file could not be moved aside: flushing then would destroy it.
    bool flushBlocked_ = false;

    mutable std::mutex statusMutex_;
    SaveStatus status_;
    bool bookingFailing_ = false;
    bool syncFailing_ = false;
    std::unique_ptr<Syncer> syncer_;
    // The folder's lock, held from the load (or the first booking) until the folder changes.
    std::shared_ptr<fileio::FolderLock> lock_;
    std::string lockProblem_;
    // Every public call holds it; an open batch holds it until it ends.
    using Guard = std::lock_guard<std::recursive_mutex>;
    mutable std::recursive_mutex mutex_;
};

} // namespace engine
