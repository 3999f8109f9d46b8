#pragma once

#include <memory>
#include <string>
#include <string_view>

// Low-level file helpers shared by the services (POSIX).
namespace engine::fileio {

// Reads the whole regular file; false when it cannot be opened or read.
bool readFile(const std::string& path, std::string& out);

// Where writeAtomically puts the new content before renaming it into place.
std::string tempPathFor(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

// Replaces `path` so that a crash at any moment leaves either the old or the new content: writes
// `tempPathFor(path)`, fsyncs it, renames it over `path` and fsyncs the folder. On failure
// `error` says why.
bool writeAtomically(const std::string& path, std::string_view data, std::string& error);

// The file operations the settings store makes, one call each, so that tests can put a layer in
// between that fails at a chosen operation (a kill or a full disk) or forgets what was never
// synced (a power loss). Every call may come from the store's sync thread as well as from the
// game thread: a layer must be safe to call from both. On failure `error` says why.
class FileLayer {
public:
    virtual ~FileLayer() = default;

    // Whether anything (file, folder, link) is at `path`.
    virtual bool exists(const std::string& path) = 0;
    // The whole regular file; false when it is missing or cannot be read.
    virtual bool read(const std::string& path, std::string& out, std::string& error) = 0;
    // Creates or truncates `path` and writes `data` to it, without syncing.
    virtual bool write(const std::string& path, std::string_view data, std::string& error) = 0;
    // Moves `from` over `to` in one step (POSIX rename).
    virtual bool rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool remove(const std::string& path, std::string& error) = 0;
    // Creates the folder and its parents when missing.
    virtual bool makeFolder(const std::string& path, std::string& error) = 0;
    // Brings the file's content to the device (fsync).
    virtual bool syncFile(const std::string& path, std::string& error) = 0;
    // Brings the folder's entries (creations, renames) to the device (fsync of the folder).
    virtual bool syncFolder(const std::string& path, std::string& error) = 0;
};

// The real file system. Stateless, shared.
std::shared_ptr<FileLayer> systemFileLayer();

} // namespace engine::fileio
