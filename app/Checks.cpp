/*
 * Tests the folders and loads the script before play, turning a failed test into a sentence that
 * names the path and leaving it to the caller to print. The folder checks return nullopt on
 * success and query the disk without throwing. FindDataFolder picks a folder, which
 * CheckDataFolder then examines through the shared asset catalogue. PrepareSaveFolder is the one
 * check that changes the disk: it makes the folder, locks it and writes a probe file, in that
 * order.
 */
#include "app/Checks.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/services/FileIo.h"
#include "engine/services/PropertyList.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/Value.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifndef GALLEY_INSTALLED_DATA
#define GALLEY_INSTALLED_DATA "../share/galley/data"
#endif

namespace galley {

namespace fs = std::filesystem;

namespace {

fs::file_type TypeOf(const fs::path& path) {
    std::error_code ec;
    return fs::status(path, ec).type();
}

bool IsFolder(const fs::path& path) {
    return TypeOf(path) == fs::file_type::directory;
}

// The nearest part of `path` (itself or a parent) that exists but is no folder; empty when none.
fs::path FileInTheWay(const fs::path& path) {
    // Take /a/b/c when /a/b is a regular file: c is not found, the walk goes up to /a/b, and that
    // path is returned. If /a/b is a folder the walk ends there with an empty path, since whatever
    // lies above a folder is a folder too.
    for (fs::path p = path; !p.empty(); p = p.parent_path()) {
        const fs::file_type type = TypeOf(p);
        if (type != fs::file_type::not_found && type != fs::file_type::none)
            return type == fs::file_type::directory ? fs::path() : p;
        // A root is its own parent, so without this an unreadable root would loop for ever; a
        // relative path ends by becoming empty.
        if (p == p.parent_path()) break;
    }
    return {};
}

std::string Errno() {
    return std::strerror(errno);
}

constexpr const char* kWriteCheckPrefix = ".galley-write-check-";

// What a write check killed before its unlink left: files of exactly the name mkstemp makes.
void ClearWriteCheckLeftovers(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = kWriteCheckPrefix;
    // Collected first and removed after closedir, so the folder does not change while it is being
    // read.
    std::vector<fs::path> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // mkstemp fills in six characters, so with the 20 of the prefix a leftover's name has 26;
        // longer or shorter names are left alone.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            leftovers.push_back(folder / name);
    }
    ::closedir(dir);
    for (const fs::path& leftover : leftovers) {
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link or a folder of a matching name
        // stays.
        if (fs::is_regular_file(fs::symlink_status(leftover, ec))) fs::remove(leftover, ec);
    }
}

} // namespace

std::optional<std::string> PrepareSaveFolder(const std::string& folder) {
    const fs::path path(folder);
    if (const fs::path file = FileInTheWay(path); !file.empty()) {
        if (file == path) return "the save folder " + folder + " is a file, not a folder";
        return "the save folder " + folder + " cannot be made: " + file.string() + " is a file";
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return "the save folder " + folder + " cannot be made: " + ec.message();
    // One game per save folder: galley holds the store's lock on it until it exits (the store
    // shares it), so a second galley on the folder stops here.
    static std::vector<std::shared_ptr<engine::fileio::FolderLock>> held;
    // The name is built from the store's own constants so that this lock and the store's are on
    // the same file.
    const std::string lockPath =
        (path / (std::string(engine::SettingsStore::kFileName) + engine::SettingsStore::kLockSuffix))
            .string();
    engine::fileio::LockResult lock = engine::fileio::lockFile(lockPath);
    if (lock.busy)
        return "the save folder " + folder + " " + lock.error + "; give another one with --save-dir";
    if (!lock.lock) {
        // Something that is no file in the lock file's place, or a link there.
        if (lock.code == 0 || lock.code == EISDIR || lock.code == ELOOP)
            return "the save folder " + folder + " cannot be locked: " + lock.error;
        return "the save folder " + folder + " is not writable (" + std::strerror(lock.code) +
               "): progress could not be saved";
    }
    // Moved into the static list, since a lock owned by this call alone would go with its last
    // owner on return.
    held.push_back(std::move(lock.lock));
    // Writing is the only sure test (permissions, read-only mounts, quotas). A check killed before
    // its unlink leaves its file: the next start clears it.
    ClearWriteCheckLeftovers(path);
    // mkstemp writes the name it chose over the six X characters, so this string has to be
    // writable and afterwards holds the name to unlink. The clearing above waits for the lock,
    // when no other galley holding it can be in the middle of its own check.
    std::string probe = (path / (std::string(kWriteCheckPrefix) + "XXXXXX")).string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return "the save folder " + folder + " is not writable (" + Errno() +
               "): progress could not be saved";
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::optional<std::string> CheckAssetFolder(const std::string& folder) {
    if (folder.empty() || IsFolder(folder)) return std::nullopt;
    if (TypeOf(folder) == fs::file_type::not_found) return "the asset folder " + folder + " does not exist";
    return "the asset folder " + folder + " is not a folder";
}

std::optional<std::string> FindDataFolder(const std::string& given, std::string& found) {
    // A given folder is taken or refused on its own, with no fallback to the places below; found
    // is set on success alone.
    if (!given.empty()) {
        if (!IsFolder(given)) {
            return "the data folder " + given +
                   (TypeOf(given) == fs::file_type::not_found ? " does not exist" : " is not a folder");
        }
        found = given;
        return std::nullopt;
    }
    std::error_code ec;
    // The link names the running program itself, so the search does not depend on the current
    // folder or on PATH.
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "cannot tell where galley is installed (" + ec.message() +
               "); give the data folder with --data DIR";
    const fs::path bin = executable.parent_path();
    // Installed (<prefix>/bin/galley and <prefix>/share/galley/data), then the build tree.
    const fs::path candidates[] = {(bin / GALLEY_INSTALLED_DATA).lexically_normal(), bin / "data"};
    std::string looked;
    for (const fs::path& candidate : candidates) {
        // The assets folder inside is the mark of a data folder, so a folder merely called data is
        // passed over.
        if (IsFolder(candidate / "assets")) {
            found = candidate.string();
            return std::nullopt;
        }
        looked += (looked.empty() ? "" : " and ") + candidate.string();
    }
    return "no data folder found beside galley (looked in " + looked + "); give one with --data DIR";
}

std::optional<std::string> CheckDataFolder(const std::string& folder) {
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
    catalogue.setDataDirectory(folder);
    const std::string cataloguePath = catalogue.cataloguePath();
    // Kept in a variable instead of returned at once, so that the shared catalogue is reset below
    // on failure as well as on success.
    std::optional<std::string> problem;
    if (TypeOf(cataloguePath) != fs::file_type::regular) {
        problem = "the asset catalogue " + cataloguePath + " is missing";
    } else if (!catalogue.load()) {
        problem = "the asset catalogue " + cataloguePath + " cannot be read or is no JSON object";
    } else {
        // Each is there and readable; the game reads it (once) when a kitchen needs it, and says
        // there what is wrong inside.
        for (const std::string& name : catalogue.names(engine::AssetKind::DataFile)) {
            const std::string path = (fs::path(folder) / name).string();
            if (TypeOf(path) != fs::file_type::regular) {
                problem = "the data file " + path + " (listed in the catalogue) is missing";
            } else if (::access(path.c_str(), R_OK) != 0) {
                problem = "the data file " + path + " cannot be read (" + Errno() + ")";
            }
            if (problem) break;
        }
    }
    engine::AssetCatalogue::reset();
    return problem;
}

std::string Absolute(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // With /home/u as the current folder, ../x/./y becomes /home/x/y. The dots are removed by text
    // alone, without looking at links.
    return ec ? path : absolute.lexically_normal().string();
}

LoadedScript LoadScript(const std::string& path) {
    LoadedScript loaded;
    loaded.name = path == "-" ? "<stdin>" : path;
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        // Opening a folder for reading can succeed on Linux and fail at the first read, so it is
        // ruled out before the stream is opened.
        if (IsFolder(path)) {
            loaded.unreadable = "the script " + path + " is a folder, not a file";
            return loaded;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            loaded.unreadable = "cannot read the script " + path + " (" + Errno() + ")";
            return loaded;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) {
            loaded.unreadable = "cannot read the script " + path + " to its end";
            return loaded;
        }
    }
    std::istringstream in(text);
    loaded.script = ReadScript(in);
    return loaded;
}

void ReportScriptErrors(const LoadedScript& loaded) {
    for (const ScriptError& error : loaded.script.errors)
        std::cerr << "galley: " << loaded.name << ":" << error.line << ": " << error.message << "\n";
}

} // namespace galley
