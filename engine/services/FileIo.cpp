/*
 * Wraps POSIX file calls behind a replaceable FileLayer and offers whole-file reading and atomic
 * replacement as free functions. The system layer exposes write, sync and rename as separate
 * steps, and its plain write does not sync. writeAtomically joins such steps in a fixed order:
 * write and sync a temporary file, rename it over the target, then sync the folder. Failures come
 * back as false, with a message where the function takes an error string.
 */
#include "engine/services/FileIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine::fileio {

namespace {

// Reads errno, so it has to run before any close or unlink, which could overwrite the cause.
std::string describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// write may accept only part of the data, so the loop moves on by the count it returns. A signal
// before anything was written just repeats the call, and empty data succeeds without one.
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

bool syncPath(const std::string& path, int flags, std::string& error) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        error = describe("cannot open", path);
        return false;
    }
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) error = describe("cannot sync", path);
    ::close(fd);
    return rc == 0;
}

// Creates or truncates `path` and writes `data`; the file is unlinked again when that fails.
bool writeNew(const std::string& path, std::string_view data, bool sync, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = describe("cannot create", path);
        return false;
    }
    if (!writeAll(fd, data) || (sync && ::fsync(fd) != 0)) {
        error = describe("cannot write", path);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // Some file systems report a delayed write error only at close, so a failure here also counts
    // as a failed write.
    if (::close(fd) != 0) {
        error = describe("cannot close", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

class SystemFileLayer final : public FileLayer {
public:
    bool exists(const std::string& path) override {
        struct stat st {};
        // lstat does not follow links, so a symbolic link whose target is gone still exists here.
        return ::lstat(path.c_str(), &st) == 0;
    }
    bool read(const std::string& path, std::string& out, std::string& error) override {
        if (readFile(path, out)) return true;
        error = describe("cannot read", path);
        return false;
    }
    bool write(const std::string& path, std::string_view data, std::string& error) override {
        return writeNew(path, data, /*sync=*/false, error);
    }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        error = describe("cannot rename onto", to);
        return false;
    }
    bool remove(const std::string& path, std::string& error) override {
        // A file that is already absent counts as removed.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        error = describe("cannot remove", path);
        return false;
    }
    bool makeFolder(const std::string& path, std::string& error) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // Tests the error code and not the return value, which is also false when the folder
        // already exists.
        if (!ec) return true;
        error = "cannot create the folder " + path + ": " + ec.message();
        return false;
    }
    bool syncFile(const std::string& path, std::string& error) override {
        return syncPath(path, O_RDONLY, error);
    }
    bool syncFolder(const std::string& path, std::string& error) override {
        return syncPath(path, O_RDONLY | O_DIRECTORY, error);
    }
};

} // namespace

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened as
// a folder path.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::shared_ptr<FileLayer> systemFileLayer() {
    static const std::shared_ptr<FileLayer> layer = std::make_shared<SystemFileLayer>();
    return layer;
}

bool readFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Checks the opened descriptor and not the path, so the type tested belongs to the file being
    // read. Folders and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            // Discards what was read so far, so a failed read never leaves partial content in out.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// The temporary name stays in the target's folder, since rename cannot move a file across file
// systems. It is fixed, so a leftover from an interrupted write is truncated by the next one.
std::string tempPathFor(const std::string& path) {
    return path + ".tmp";
}

bool writeAtomically(const std::string& path, std::string_view data, std::string& error) {
    const std::string temp = tempPathFor(path);
    // The data is synced before the rename; otherwise a crash could leave the target name on a
    // file whose content never reached the disk.
    if (!writeNew(temp, data, /*sync=*/true, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = describe("cannot rename onto", path);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string ignored;
    // The new content is already in place, so a failed folder sync does not turn the result into a
    // failure.
    syncPath(folderOf(path), O_RDONLY | O_DIRECTORY, ignored);
    return true;
}

} // namespace engine::fileio
