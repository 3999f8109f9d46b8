#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Low-level file helpers shared by the services (POSIX).
namespace engine::fileio {

// Reads the whole regular file; false when it cannot be opened or read. The file is opened
// without blocking and its type checked before anything is read, so a FIFO, a device or a socket
// in its place is refused at once (a FIFO never hangs the caller). `error` (when given) says why,
// with the cause taken at the call that failed. `spare` bytes of capacity are left past the end
// of the text (a parser that reads ahead in blocks needs them).
bool readFile(const std::string& path, std::string& out, std::string* error = nullptr, std::size_t spare = 0);

// A fixed temporary name beside `path` (kept for files written by older versions).
std::string tempPathFor(const std::string& path);
// A temporary name beside `path` that no other write of this or any other process uses:
// `<path>.tmp-<process>-<count>`. Every name starting with `<path>.tmp` is a temporary file.
std::string uniqueTempPathFor(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);
// The name part of a path.
std::string nameOf(const std::string& path);

// Replaces `path` so that a crash at any moment leaves either the old or the new content: writes
// `uniqueTempPathFor(path)`, fsyncs it, renames it over `path` and fsyncs the folder. On failure
// `error` says why.
bool writeAtomically(const std::string& path, std::string_view data, std::string& error);

// A lock held on a folder for as long as the object lives (see FileLayer::lockFolder).
class FolderLock {
public:
    virtual ~FolderLock() = default;
};
struct LockResult {
    // Null when the lock was not taken.
    std::shared_ptr<FolderLock> lock;
    // Another process holds it (as opposed to an error); `error` names the holder when known.
    bool busy = false;
    std::string error;
    // errno at the call that failed.
    int code = 0;
};

// The advisory lock (flock) on the file `lockPath`, created when missing, holding the process id
// while it is held. The kernel drops it when the holder dies, so a lock file left by a dead
// process never blocks. Within one process every request for the same file shares one lock: the
// lock stays until the last holder lets it go.
LockResult lockFile(const std::string& lockPath);

// The file operations the settings store makes, one call each, so that tests can put a layer in
// between that fails at a chosen operation (a kill or a full disk) or forgets what was never
// synced (a power loss). Every call may come from the store's sync thread as well as from the
// game thread: a layer must be safe to call from both. On failure `error` says why.
class FileLayer {
public:
    virtual ~FileLayer() = default;

    // Whether anything (file, folder, link) is at `path`.
    virtual bool exists(const std::string& path) = 0;
    // The whole regular file; false when it is missing, no regular file or cannot be read.
    virtual bool read(const std::string& path, std::string& out, std::string& error) = 0;
    // Creates or truncates `path` and writes `data` to it, without syncing.
    virtual bool write(const std::string& path, std::string_view data, std::string& error) = 0;
    // Moves `from` over `to` in one step (POSIX rename).
    virtual bool rename(const std::string& from, const std::string& to, std::string& error) = 0;
    // Removes the file (not a folder); a missing one is no error.
    virtual bool remove(const std::string& path, std::string& error) = 0;
    // Creates the folder and its parents when missing.
    virtual bool makeFolder(const std::string& path, std::string& error) = 0;
    // Brings the file's content to the device (fsync).
    virtual bool syncFile(const std::string& path, std::string& error) = 0;
    // Brings the folder's entries (creations, renames) to the device (fsync of the folder).
    virtual bool syncFolder(const std::string& path, std::string& error) = 0;
    // The names of the folder's entries; nothing for a missing folder. The real file system's.
    virtual std::vector<std::string> list(const std::string& folder);
    // Locks the save folder through the lock file `lockPath` (see lockFile). A layer that keeps
    // its files elsewhere than the real file system needs no lock: by default every request is
    // granted without one.
    virtual LockResult lockFolder(const std::string& lockPath);
};

// The real file system. Stateless, shared.
std::shared_ptr<FileLayer> systemFileLayer();

} // namespace engine::fileio
