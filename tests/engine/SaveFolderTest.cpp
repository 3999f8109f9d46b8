// The save folder's edges: one game per folder (a lock), leftovers of any kind under the store's
// own names, things that are no regular file in the save's place, and the true cause in every
// message.
#include "engine/services/FileIo.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;
namespace fileio = engine::fileio;

namespace {

// The lock's name is the settings path plus the store's own suffix, so OtherGame contends for
// exactly the file the store locks.
class SaveFolderTest : public StoreFixture {
protected:
    std::string path() const { return settingsPath(); }
    std::string lockPath() const { return path() + SettingsStore::kLockSuffix; }
    static std::vector<std::string> lines(LogLevel level) { return settingsMessages(level); }
};

// Holds the lock in a child process until it is told to go (or dies).
class OtherGame {
public:
    // Returns only once the child has answered over the ready pipe, so locked() is settled before
    // the test goes on. The child answers 'y' if it got the lock and 'n' if it did not.
    explicit OtherGame(const std::string& lockPath) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(stop_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            // The child opens the file itself, after the fork. A flock belongs to the open file,
            // so a descriptor inherited from the parent would share the parent's lock instead of
            // competing with it.
            const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
            // With LOCK_NB a held lock fails at once. Without it the child would wait for the
            // store to let go, never answer, and leave the parent stuck in its read.
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (locked) {
                const std::string pid = std::to_string(::getpid()) + "\n";
                (void)!::ftruncate(fd, 0);
                (void)!::pwrite(fd, pid.data(), pid.size(), 0);
            }
            const char answer = locked ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            // Waits here with the descriptor open, which is what keeps the lock. The _exit that
            // follows closes it and skips the exit handlers and destructors copied from the test
            // process.
            char c;
            (void)!::read(stop_[0], &c, 1);
            ::_exit(0);
        }
        // Anything but 'y' counts as not locked, including the 0 that stays when the read fails.
        char answer = 0;
        (void)!::read(ready[0], &answer, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        locked_ = answer == 'y';
    }
    ~OtherGame() { end(); }
    bool locked() const { return locked_; }
    pid_t pid() const { return pid_; }
    // Returns after the child has been waited for, so its lock is free by then. Setting pid_ to -1
    // makes a second call do nothing, as when the destructor runs after an explicit end().
    void end() {
        if (pid_ <= 0) return;
        const char c = 'x';
        (void)!::write(stop_[1], &c, 1);
        ::waitpid(pid_, nullptr, 0);
        ::close(stop_[0]);
        ::close(stop_[1]);
        pid_ = -1;
    }

private:
    int stop_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

// ---- one game per folder --------------------------------------------------------------------------

TEST_F(SaveFolderTest, ASecondGameOnTheFolderChangesNothingThereAndSaysWhy) {
    store().setIntegerForKey("TotalCoins", 100);
    ASSERT_TRUE(store().flush());
    SettingsStore::resetInstance(); // the first game ends
    // Read after the first game has ended, so a later difference could only come from the store
    // that is locked out.
    const std::string before = readText(path());
    writeText(path() + ".tmp", "a leftover the owner will clear");

    OtherGame other(lockPath());
    ASSERT_TRUE(other.locked());
    Log::clear();
    SettingsStore& s = restart();
    EXPECT_EQ(s.getIntegerForKey("TotalCoins"), 100) << "the files are read";
    s.setIntegerForKey("TotalCoins", 250);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readText(path()), before);
    EXPECT_TRUE(fs::exists(path() + ".tmp")) << "no cleanup in another game's folder";
    // The child wrote its id into the lock file, and the message has to name that same process.
    const std::string expected = "the save folder " + folder.str() + " is in use by another game (process " +
                                 std::to_string(other.pid()) + "): progress is not saved";
    EXPECT_EQ(s.lockProblem(), expected);
    // The load and the refused flush both happen after the log was cleared, yet together they
    // leave a single error line.
    EXPECT_EQ(lines(LogLevel::Error), std::vector<std::string>{expected});
    EXPECT_FALSE(s.saveStatus().healthy);
    EXPECT_EQ(s.saveStatus().lastError, expected);

    // The other game ends: the next game on the folder saves again.
    other.end();
    SettingsStore& next = restart();
    // Still 100, because the 250 lived only in the memory of the store that was locked out.
    EXPECT_EQ(next.getIntegerForKey("TotalCoins"), 100);
    next.setIntegerForKey("TotalCoins", 300);
    EXPECT_TRUE(next.flush());
    EXPECT_TRUE(next.lockProblem().empty());
    EXPECT_EQ(restart().getIntegerForKey("TotalCoins"), 300);
}

TEST_F(SaveFolderTest, ALockLeftByADeadGameNeverBlocks) {
    {
        OtherGame dead(lockPath());
        ASSERT_TRUE(dead.locked());
    } // its process is gone; the lock file with its id stays
    // The system drops a flock with the last descriptor of its holder, so the file alone must not
    // count as a lock.
    ASSERT_TRUE(fs::exists(lockPath()));
    store().setIntegerForKey("TotalCoins", 5);
    EXPECT_TRUE(store().flush());
    EXPECT_TRUE(store().lockProblem().empty());
    // The dead child's id is replaced whole, with no digits of it left behind the new one.
    EXPECT_EQ(readText(lockPath()), std::to_string(::getpid()) + "\n") << "the holder's id, for messages";
}

TEST_F(SaveFolderTest, TheStoreHoldsItsLockForItsLifeAndWithinOneProcessItIsShared) {
    store().setIntegerForKey("TotalCoins", 5);
    ASSERT_TRUE(store().flush());
    {
        OtherGame other(lockPath());
        EXPECT_FALSE(other.locked()) << "held from the load on";
    }
    // A second holder in this process (galley's own check) shares it.
    fileio::LockResult shared = fileio::lockFile(lockPath());
    // The store holds the lock at this point, and a separate flock on a new descriptor would be
    // refused even within one process. Success therefore means that lockFile() hands out a share
    // of the lock already held.
    ASSERT_TRUE(shared.lock) << shared.error;
    // The store lets go first, so shared is now the only holder and the child must still be
    // refused.
    SettingsStore::resetInstance();
    {
        OtherGame other(lockPath());
        EXPECT_FALSE(other.locked()) << "still held by the other holder";
    }
    shared.lock.reset();
    OtherGame after(lockPath());
    EXPECT_TRUE(after.locked()) << "let go with its last holder";
}

TEST_F(SaveFolderTest, AFolderMadeByTheFirstBookingIsLockedThen) {
    // Neither folder exists yet, so there is no place for a lock file until the flush has made
    // them.
    const std::string sub = folder.file("new/saves");
    SettingsStore::resetInstance();
    store().setSaveFolder(sub);
    store().setIntegerForKey("TotalCoins", 5);
    ASSERT_TRUE(store().flush());
    OtherGame other(sub + "/" + SettingsStore::kFileName + SettingsStore::kLockSuffix);
    EXPECT_FALSE(other.locked());
}

// ---- leftovers ------------------------------------------------------------------------------------

TEST_F(SaveFolderTest, LeftoversOfAnyKindUnderOurNamesNeverStopSaving) {
    store().setIntegerForKey("TotalCoins", 100);
    ASSERT_TRUE(store().flush());
    // The store goes before the folder is littered, so the leftovers are met by the next load.
    SettingsStore::resetInstance();
    // A folder where older versions put the temporary file, one under the synced copy's name,
    // files a kill left under the unique names, and things of other names that stay.
    fs::create_directories(path() + ".tmp/kept");
    fs::create_directories(path() + ".synced.tmp");
    writeText(path() + ".tmp-123-4", "torn");
    writeText(path() + ".synced.tmp-9-1", "torn");
    // This name begins with settings.json but goes on with an x where a suffix would start. A
    // cleanup that matched the bare prefix would delete it.
    writeText(folder.file("settings.jsonx.tmp"), "not ours");
    writeText(folder.file("notes.tmp"), "not ours");
    Log::clear();

    SettingsStore& s = restart();
    EXPECT_EQ(s.getIntegerForKey("TotalCoins"), 100);
    s.setIntegerForKey("TotalCoins", 150);
    ASSERT_TRUE(s.flush());
    ASSERT_TRUE(s.syncNow());
    EXPECT_EQ(restart().getIntegerForKey("TotalCoins"), 150);

    std::vector<std::string> names;
    // A directory iterator gives its entries in no fixed order, hence the sort before the
    // comparison.
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // Both torn files are gone, while the two folders survive under leftover names. The lock file
    // is there because the running store holds it, and the synced copy comes from syncNow().
    EXPECT_EQ(names, (std::vector<std::string>{"notes.tmp", "settings.json", "settings.json.leftover-1",
                                               "settings.json.leftover-2", "settings.json.lock",
                                               "settings.json.synced", "settings.jsonx.tmp"}));
    EXPECT_TRUE(fs::exists(path() + ".leftover-2/kept")) << "a folder is moved aside whole";
    // The numbers are pinned too: .synced.tmp becomes leftover-1 and .tmp becomes leftover-2,
    // which is the order of the sorted names.
    EXPECT_EQ(
        lines(LogLevel::Warning),
        (std::vector<std::string>{"moved the leftover " + path() + ".synced.tmp aside as " + path() +
                                      ".leftover-1 (cannot remove " + path() + ".synced.tmp: Is a directory)",
                                  "moved the leftover " + path() + ".tmp aside as " + path() +
                                      ".leftover-2 (cannot remove " + path() + ".tmp: Is a directory)"}));
}

TEST_F(SaveFolderTest, EveryWriteUsesATemporaryNameOfItsOwn) {
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(fileio::uniqueTempPathFor(path()));
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    // rfind() with position 0 can match only at the start, so this is a prefix check.
    for (const std::string& temp : seen) EXPECT_EQ(temp.rfind(path() + ".tmp-", 0), 0u) << temp;
}

// ---- no regular file in the save's place ---------------------------------------------------------

TEST_F(SaveFolderTest, SomethingThatIsNoRegularFileInTheSavesPlaceIsKeptAsideAndTheSyncedCopyLoads) {
    // A reason of "cannot open-style" is only a marker for the cases where the open itself fails.
    // Their full text is put together in the loop, since it depends on the path and on the
    // system's error.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string reason; // after "cannot read <path>: "
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "it is a character device, not a regular file"},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
         "it is a folder, not a regular file"},
        {"a socket",
         [](const std::string& p) {
             // Binding creates the socket file, and it stays after the descriptor is closed.
             // Opening such a file fails with "No such device or address".
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The length must be strictly smaller than the array, so that one of the zeros from
             // address{} remains to end the path.
             ASSERT_LT(p.size(), sizeof address.sun_path);
             std::copy(p.begin(), p.end(), address.sun_path);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "cannot open-style"},
        {"a dangling link", [](const std::string& p) { fs::create_symlink("nowhere", p); },
         "cannot open-style"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so the file set aside is .corrupt-1 every time.
        TempFolder here;
        const std::string p = here.file(SettingsStore::kFileName);
        c.make(p);
        // The 777 is stored in the synced copy alone, so reading it back proves which file was
        // loaded.
        writeText(p + SettingsStore::kSyncedSuffix,
                  SettingsStore::serialize({{"TotalCoins", engine::SettingValue(777)}}));
        Log::clear();
        SettingsStore::resetInstance();
        SettingsStore& s = store();
        s.setSaveFolder(here.str());
        // A blocking open of a FIFO does not return without a writer, and /dev/zero has no end.
        // The load has to recognise both without trying to read them through.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(s.getIntegerForKey("TotalCoins"), 777);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
            << "the load never waits";
        const std::vector<std::string> warnings = lines(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // The socket exists but cannot be opened, and the link's target is missing. The other
        // three are refused for their type, which gives the "cannot read" wording.
        const std::string reason = c.reason == "cannot open-style"
                                       ? "cannot open " + p + ": " +
                                             (std::string(c.name) == "a socket" ? "No such device or address"
                                                                                : "No such file or directory")
                                       : "cannot read " + p + ": " + c.reason;
        EXPECT_EQ(warnings[0], "save file " + p + " is unreadable (" + reason + "); kept as " + p +
                                   ".corrupt-1, loaded the last synced copy " + p + ".synced");
        // The odd file has been moved away, so this booking puts a regular file in its place. The
        // restart must then find 800 there and not the 777 of the synced copy.
        s.setIntegerForKey("TotalCoins", 800);
        EXPECT_TRUE(s.flush());
        SettingsStore::resetInstance();
        store().setSaveFolder(here.str());
        EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 800);
        // The store leaves this folder before here goes out of scope at the end of the pass.
        SettingsStore::resetInstance();
    }
}

TEST_F(SaveFolderTest, ReadFileNamesTheCauseOfTheCallThatFailed) {
    std::string out, error;
    EXPECT_FALSE(fileio::readFile(folder.file("missing"), out, &error));
    EXPECT_EQ(error, "cannot open " + folder.file("missing") + ": No such file or directory");
    // A folder can be opened for reading on POSIX systems, so the message says "cannot read" here
    // and "cannot open" for the missing path.
    EXPECT_FALSE(fileio::readFile(folder.str(), out, &error));
    EXPECT_EQ(error, "cannot read " + folder.str() + ": it is a folder, not a regular file");
    writeText(folder.file("plain"), "text");
    EXPECT_TRUE(fileio::readFile(folder.file("plain"), out, &error));
    EXPECT_EQ(out, "text");
}

// ---- other threads ---------------------------------------------------------------------------------

TEST_F(SaveFolderTest, ABookingFromAnotherThreadWaitsForTheBatchUnderWay) {
    store().setIntegerForKey("TotalCoins", 1);
    ASSERT_TRUE(store().flush());
    // Declared outside the block so that it can be joined after the batch has ended. A join inside
    // the block would never return, because the thread is itself waiting for the batch.
    std::thread other;
    {
        SettingsStore::Batch batch(store());
        store().setIntegerForKey("TotalCoins", 2);
        other = std::thread([this] {
            store().setIntegerForKey("Delivered", 1);
            store().flush();
        });
        // Gives the other thread time to reach its booking. If it is slower than that, the checks
        // below still hold and merely prove less.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Half of the batch is not in the file, nor the other thread's change.
        EXPECT_EQ(SettingsStore::parse(readText(path()))->at("TotalCoins"), engine::SettingValue(1));
        EXPECT_EQ(SettingsStore::parse(readText(path()))->count("Delivered"), 0u);
        // Set while the other thread is probably waiting, and still part of this batch.
        store().setIntegerForKey("Life", 3);
    }
    other.join();
    const auto saved = SettingsStore::parse(readText(path()));
    ASSERT_TRUE(saved);
    // The batch's end wrote 2 and 3 together, and the thread's own booking then added its key
    // without undoing either.
    EXPECT_EQ(saved->at("TotalCoins"), engine::SettingValue(2));
    EXPECT_EQ(saved->at("Life"), engine::SettingValue(3));
    EXPECT_EQ(saved->at("Delivered"), engine::SettingValue(1));
}

} // namespace
