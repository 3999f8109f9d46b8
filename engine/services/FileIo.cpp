/*
 * Turns POSIX descriptor calls into whole-file operations that report failure as a result plus a
 * message built from errno. Reads, file syncs and locks check the type with fstat on the
 * descriptor they go on to use, so the check and the use concern the same file. SystemFileLayer
 * forwards one operation per call and leaves the order of write, sync and rename to its caller,
 * while writeAtomically runs that order itself. Locks share one process-wide table under one
 * mutex: lockFile fills it and the FileLock destructor clears it.
 */
#include "engine/services/FileIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine::fileio {

namespace {

// The message of a failed call, with errno as the call left it (`code`).
std::string describe(const char* what, const std::string& path, int code) {
    // The code arrives by value, so allocations made while the text is put together cannot change
    // the reported cause.
    return std::string(what) + " " + path + ": " + std::strerror(code);
}

// What kind of thing is there when it is no regular file.
const char* typeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "no regular file";
}

// One write may take only part of the data, so the loop goes on where it stopped: of 10 bytes with
// 4 taken, p moves on by 4 and 6 are left. On failure errno stays as write set it, for the
// caller's message. Empty data succeeds without a call.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int fsyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Opens without blocking (a FIFO would wait for a writer) and syncs only what is a regular file
// or, with O_DIRECTORY, a folder.
bool syncPath(const std::string& path, int flags, std::string& error) {
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = describe("cannot open", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = describe("cannot look at", path, errno);
        ::close(fd);
        return false;
    }
    // With O_DIRECTORY the open has already refused anything but a folder, so only the other case
    // needs this check.
    if (!(flags & O_DIRECTORY) && !S_ISREG(st.st_mode)) {
        error = "cannot sync " + path + ": it is " + typeName(st.st_mode) + ", not a regular file";
        ::close(fd);
        return false;
    }
    const bool ok = fsyncRetrying(fd) == 0;
    // The message is built before the close, which may overwrite errno.
    if (!ok) error = describe("cannot sync", path, errno);
    ::close(fd);
    return ok;
}

// Creates or truncates `path` and writes `data`; the file is unlinked again when that fails. A
// link in place of the file is not followed.
bool writeNew(const std::string& path, std::string_view data, bool sync, std::string& error) {
    // An existing file is emptied right here, before a byte is written, so a later failure cannot
    // bring its content back. That is why writeAtomically passes a fresh temporary name and not
    // the target.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = describe("cannot create", path, errno);
        return false;
    }
    if (!writeAll(fd, data) || (sync && fsyncRetrying(fd) != 0)) {
        error = describe("cannot write", path, errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // Some file systems report a delayed write error only at close, so its result counts as part
    // of the write.
    if (::close(fd) != 0) {
        error = describe("cannot close", path, errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

class SystemFileLayer final : public FileLayer {
public:
    bool exists(const std::string& path) override {
        struct stat st {};
        // lstat looks at a link itself, so a link whose target is missing still counts as present.
        return ::lstat(path.c_str(), &st) == 0;
    }
    bool read(const std::string& path, std::string& out, std::string& error) override {
        return readFile(path, out, &error);
    }
    bool write(const std::string& path, std::string_view data, std::string& error) override {
        return writeNew(path, data, /*sync=*/false, error);
    }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        // Both paths must be on the same file system; otherwise rename fails with EXDEV.
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        error = describe("cannot rename onto", to, errno);
        return false;
    }
    bool remove(const std::string& path, std::string& error) override {
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        error = describe("cannot remove", path, errno);
        return false;
    }
    bool makeFolder(const std::string& path, std::string& error) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // create_directories also returns false for a folder that already exists, so only the
        // error code tells a failure.
        if (!ec) return true;
        error = "cannot create the folder " + path + ": " + ec.message();
        return false;
    }
    bool syncFile(const std::string& path, std::string& error) override {
        // fsync covers the file's data whichever descriptor wrote it, so a fresh read-only one is
        // enough.
        return syncPath(path, O_RDONLY, error);
    }
    bool syncFolder(const std::string& path, std::string& error) override {
        return syncPath(path, O_RDONLY | O_DIRECTORY, error);
    }
    LockResult lockFolder(const std::string& lockPath) override { return lockFile(lockPath); }
};

// ---- folder locks -------------------------------------------------------------------------------

class FileLock final : public FolderLock {
public:
    // Takes over a descriptor that already holds the flock; the destructor closes it.
    FileLock(int fd, dev_t dev, ino_t ino) : fd_(fd), dev_(dev), ino_(ino) {}
    ~FileLock() override;
    int fd_;
    // Device and inode repeat the key in heldLocks(), so the destructor finds its entry without
    // the path.
    dev_t dev_;
    ino_t ino_;
};

// Both live until the process ends (never destroyed): a lock may be let go by a static holder's
// destructor at exit.
std::mutex& locksMutex() {
    static auto* m = new std::mutex;
    return *m;
}
// The locks this process holds, by the lock file's identity.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FileLock>>& heldLocks() {
    // The pointers are weak so that the table does not keep a lock alive by itself. Keying by
    // device and inode makes two paths to one file, such as hard links, meet in one entry.
    static auto* held = new std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FileLock>>;
    return *held;
}

// Takes locksMutex(), which is not recursive, so a thread must not let go of the last reference
// while it holds that mutex. An entry that has not expired belongs to a live lock and stays.
FileLock::~FileLock() {
    std::lock_guard<std::mutex> guard(locksMutex());
    auto& held = heldLocks();
    auto it = held.find({dev_, ino_});
    if (it != held.end() && it->second.expired()) held.erase(it);
    ::close(fd_); // drops the flock
}

// Returns the process id written in the lock file, or an empty string unless the text is all
// digits after trimming: "4321\n" gives "4321", "abc" gives nothing. It serves a message only; no
// decision rests on it.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return {};
    return pid;
}

} // namespace

LockResult lockFile(const std::string& lockPath) {
    LockResult result;
    // Read and write access are both needed: the holder's id is read when the lock is busy and our
    // own is written when it is taken. O_CLOEXEC keeps a program started by exec from inheriting
    // the descriptor and the lock with it.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.code = errno;
        result.error = describe("cannot open the lock file", lockPath, result.code);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = describe("cannot look at the lock file", lockPath, errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "the lock file " + lockPath + " is " + typeName(st.st_mode) + ", not a regular file";
        ::close(fd);
        return result;
    }
    std::lock_guard<std::mutex> guard(locksMutex());
    auto& held = heldLocks();
    // The table is asked before flock because flock treats two separate opens of a file as rivals
    // even within one process, so a second request would find itself busy. The mutex stays held
    // until the new entry is in, so two threads cannot both miss it.
    if (auto it = held.find({st.st_dev, st.st_ino}); it != held.end()) {
        if (std::shared_ptr<FileLock> shared = it->second.lock()) {
            ::close(fd);
            result.lock = std::move(shared);
            return result;
        }
    }
    int rc;
    do {
        // LOCK_NB makes a taken lock fail at once; waiting here would block every other user of
        // the mutex.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because the read in holderOf may change errno.
        const int code = errno;
        result.code = code;
        if (code == EWOULDBLOCK) {
            result.busy = true;
            const std::string pid = holderOf(fd);
            result.error =
                "is in use by another game" + (pid.empty() ? std::string() : " (process " + pid + ")");
        } else {
            result.error = describe("cannot lock", lockPath, code);
        }
        ::close(fd);
        return result;
    }
    // Who holds it, for the message of the next one that tries.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating first keeps digits of a longer old id from staying behind: "678\n" written over
    // "12345\n" would leave "678\n5\n", which holderOf rejects. Failure is ignored, since the lock
    // holds without the id.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    auto lock = std::make_shared<FileLock>(fd, st.st_dev, st.st_ino);
    held[{st.st_dev, st.st_ino}] = lock;
    result.lock = std::move(lock);
    return result;
}

// Names come in the order readdir gives them, unsorted, with subfolders included. A folder that
// cannot be opened for whatever reason gives an empty list.
std::vector<std::string> FileLayer::list(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Hands out a real object, since a null lock would mean that the lock was not taken.
LockResult FileLayer::lockFolder(const std::string&) {
    struct NoLock final : FolderLock {};
    LockResult result;
    result.lock = std::make_shared<NoLock>();
    return result;
}

// "/a/b" gives "/a", "/b" gives "/" and "b" gives ".", so the result can be opened as a folder, as
// writeAtomically does.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A path ending in a slash gives an empty name.
std::string nameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<FileLayer> systemFileLayer() {
    static const std::shared_ptr<FileLayer> layer = std::make_shared<SystemFileLayer>();
    return layer;
}

// The text is cleared first and again on a read error, so a failed call leaves it empty.
bool readFile(const std::string& path, std::string& out, std::string* error, std::size_t spare) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = describe("cannot open", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (error) *error = describe("cannot look at", path, errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = "cannot read " + path + ": it is " + typeName(st.st_mode) + ", not a regular file";
        ::close(fd);
        return false;
    }
    // A regular file reads the same blocking or not; reads of it are taken as they come. The size
    // it had when opened is read straight into the text (one byte more shows its end without
    // growing the text, and the spare bytes stay as capacity); a file that grew meanwhile is
    // read on.
    std::size_t filled = 0;
    // For a file of 100 bytes and no spare this makes 101: the first read can fill 100, and the
    // next still has room for one byte, so its 0 means the end.
    out.resize((st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0) + std::max<std::size_t>(spare, 1));
    for (;;) {
        // A read with no room left would also return 0 and pass for the end of the file, so the
        // text grows first.
        if (filled == out.size()) out.resize(filled + 16384);
        ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            if (error) *error = describe("cannot read", path, errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    out.resize(filled);
    ::close(fd);
    return true;
}

std::string tempPathFor(const std::string& path) {
    return path + ".tmp";
}

std::string uniqueTempPathFor(const std::string& path) {
    // The atomic count keeps threads apart and the process id keeps processes apart: the first
    // name for "save" in process 4321 is "save.tmp-4321-1".
    static std::atomic<unsigned long> count{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
}

// The data is synced before the rename; in the other order a power loss could leave the new name
// on a file whose content never reached the device. The temporary name lies in the same folder,
// which keeps the rename within one file system.
bool writeAtomically(const std::string& path, std::string_view data, std::string& error) {
    const std::string temp = uniqueTempPathFor(path);
    if (!writeNew(temp, data, /*sync=*/true, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = describe("cannot rename onto", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string ignored;
    // A failure here is not reported: the path already shows the new content, and that is what
    // true stands for.
    syncPath(folderOf(path), O_RDONLY | O_DIRECTORY, ignored);
    return true;
}

} // namespace engine::fileio
