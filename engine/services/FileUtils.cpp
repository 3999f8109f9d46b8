#include "engine/services/FileUtils.h"

#include "engine/services/FileIo.h"
#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"
#include "engine/services/ServiceInstance.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#ifndef GALLEY_SOURCE_DIR
#define GALLEY_SOURCE_DIR "."
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A path that stays inside the folder it is joined to.
bool isConfinedRelativePath(const std::string& rel) {
    if (rel.empty() || rel.find('\0') != std::string::npos) return false;
    fs::path p(rel);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    if (!p.has_filename()) return false; // "dir/" names a folder
    bool anyName = false;
    for (const fs::path& part : p) {
        if (part == "..") return false;
        if (part != "." && !part.empty()) anyName = true;
    }
    return anyName && p.filename() != ".";
}

// What tells one version of a file from another without reading it.
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t modified; // ns
    std::int64_t changed;  // ns
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

// The parsed property lists of the process, by full path. Shared by every FileUtils instance:
// it holds what the files say, not any setting.
class PropertyListCache {
public:
    static PropertyListCache& get() {
        static PropertyListCache cache;
        return cache;
    }

    // Null when the path is no regular file.
    std::shared_ptr<const Value> read(const std::string& path) {
        const std::optional<FileStamp> stamp = stampOf(path);
        if (!stamp) return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(path);
        if (it != entries_.end() && it->second.stamp == *stamp) return it->second.value;
        // Stamped before the read: a file changed in between is read again next time.
        std::string content;
        if (!fileio::readFile(path, content)) return empty_;
        auto value = std::make_shared<const Value>(parsePropertyList(content));
        if (entries_.size() >= kMaxEntries) entries_.clear();
        entries_.insert_or_assign(path, Entry{*stamp, value});
        return value;
    }

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const Value> value;
    };
    // The game reads a handful; tests make many temporary ones.
    static constexpr std::size_t kMaxEntries = 64;

    std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    const std::shared_ptr<const Value> empty_ = std::make_shared<const Value>(ValueMap{});
};

} // namespace

FileUtils::FileUtils() : dataFolder_(defaultDataFolder()), writablePath_(defaultWritablePath()) {}

FileUtils& FileUtils::getInstance() {
    return ServiceInstance<FileUtils>::get([] { return new FileUtils(); });
}

void FileUtils::resetInstance() {
    ServiceInstance<FileUtils>::reset([] { return new FileUtils(); });
}

std::string FileUtils::defaultDataFolder() {
    return std::string(GALLEY_SOURCE_DIR) + "/data";
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/galley";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/galley";
    return {};
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::vector<std::string> paths;
    if (!dataFolder_.empty()) paths.push_back(dataFolder_);
    if (!assetsFolder_.empty()) paths.push_back(assetsFolder_);
    return paths;
}

namespace {

// Offers `found` each place a name may stand, in the search order (the name itself when it is
// absolute, else under each folder in turn), until it answers true.
template <typename Found>
void eachPlace(const std::string& name, const std::vector<std::string>& folders, Found found) {
    if (name.empty() || name.find('\0') != std::string::npos) return;
    const fs::path p(name);
    if (p.is_absolute()) {
        found(name);
        return;
    }
    for (const std::string& folder : folders) {
        if (found((fs::path(folder) / p).lexically_normal().string())) return;
    }
}

} // namespace

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path;
    eachPlace(name, searchPaths(), [&path](const std::string& candidate) {
        if (!isRegularFile(candidate)) return false;
        path = candidate;
        return true;
    });
    return path;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::string content;
    if (path.empty() || !fileio::readFile(path, content)) return {};
    return content;
}

Value FileUtils::getValueFromFile(const std::string& name) const {
    const std::shared_ptr<const Value> value = sharedValueFromFile(name);
    return value ? *value : Value(ValueMap{});
}

// The same search as fullPathForFilename, with the cache's one look at each place standing in for
// the search's own.
std::shared_ptr<const Value> FileUtils::sharedValueFromFile(const std::string& name) const {
    std::shared_ptr<const Value> value;
    eachPlace(name, searchPaths(), [&value](const std::string& candidate) {
        value = PropertyListCache::get().read(candidate);
        return value != nullptr;
    });
    return value;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    return getValueFromFile(name).asMap();
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& relativePath) const {
    if (!isConfinedRelativePath(relativePath)) {
        Log::warning("files", "refused to write outside the writable folder: " + relativePath);
        return false;
    }
    if (writablePath_.empty()) {
        Log::warning("files", "no writable folder set; not written: " + relativePath);
        return false;
    }
    fs::path target = (fs::path(writablePath_) / relativePath).lexically_normal();
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::string error;
    if (!fileio::writeAtomically(target.string(), content, error)) {
        Log::error("files", error);
        return false;
    }
    return true;
}

} // namespace engine
