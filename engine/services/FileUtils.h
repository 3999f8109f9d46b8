#pragma once

#include "engine/services/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Finds and reads the game's files. Names are looked up in the data folder first, then in the
// assets folder (when one is set); an absolute name is taken as is. Writing is confined to the
// writable folder.
class FileUtils {
public:
    static FileUtils& getInstance();
    // Back to the start state: the repository's data folder, no assets folder, default writable path.
    static void resetInstance();

    // The game's data folder; defaults to the repository's `data/` folder.
    void setDataFolder(std::string path) { dataFolder_ = std::move(path); }
    const std::string& dataFolder() const { return dataFolder_; }
    // An optional second folder searched after the data folder ("" for none).
    void setAssetsFolder(std::string path) { assetsFolder_ = std::move(path); }
    const std::string& assetsFolder() const { return assetsFolder_; }
    // The folders searched, in order.
    std::vector<std::string> searchPaths() const;

    // The full path of the first regular file found for `name`, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // The file's bytes, or "" when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;

    // The property list in the file (see parsePropertyList); an empty map when the file is
    // missing or malformed.
    Value getValueFromFile(const std::string& name) const;
    // The same without a copy: the tree is read and parsed once per process and shared by every
    // caller; a file whose size, time or identity changed since is read again. Null when there is no such
    // file (an unreadable one reads as an empty map).
    std::shared_ptr<const Value> sharedValueFromFile(const std::string& name) const;
    // The same, as a map (empty when the root is no dictionary).
    ValueMap getValueMapFromFile(const std::string& name) const;

    // Where the game may write (also the default save folder). Defaults to defaultWritablePath().
    void setWritablePath(std::string path) { writablePath_ = std::move(path); }
    const std::string& getWritablePath() const { return writablePath_; }
    // Writes `content` to `relativePath` inside the writable folder (atomically, creating
    // sub-folders). Refuses, with a log line, an empty path, an absolute one or one with a ".."
    // part, and writes nothing when no writable folder is set.
    bool writeStringToFile(const std::string& content, const std::string& relativePath) const;

    // $XDG_DATA_HOME/galley, else $HOME/.local/share/galley, else "".
    static std::string defaultWritablePath();
    // The repository's data folder, as built.
    static std::string defaultDataFolder();

private:
    FileUtils();

    std::string dataFolder_;
    std::string assetsFolder_;
    std::string writablePath_;
};

} // namespace engine
