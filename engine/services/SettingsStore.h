#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored setting: an integer, a bool or a string.
using SettingValue = std::variant<int, bool, std::string>;
using SettingsMap = std::map<std::string, SettingValue>;

// The key-value store that holds the saved progress. Values are typed; reads of an absent key
// give the default. An integer reads as a bool (non-zero is true) and a bool as an integer (0/1);
// a string and a number never read as each other (the default is returned).
//
// The store lives in memory and is written to `<saveFolder>/settings.json` by flush(), atomically:
// a crash at any moment leaves either the previous or the new file. The file is read on first use.
// A missing file reads as empty; a truncated or malformed one reads as empty too, and is renamed
// to `settings.json.corrupt-N` (never overwritten) with one warning in the log. A leftover
// `settings.json.tmp` from an interrupted flush is removed on load.
class SettingsStore {
public:
    static SettingsStore& getInstance();
    // A fresh store for tests: nothing loaded, no save folder (memory only) and no fault hook.
    static void resetInstance();

    // Where the settings file lives; "" keeps the store in memory only. Changing it drops the
    // values in memory; the new folder's file is read on next use. The application's store
    // starts with FileUtils::defaultWritablePath().
    void setSaveFolder(std::string folder);
    const std::string& saveFolder() const { return folder_; }
    // The settings file's full path ("" when in memory only).
    std::string filePath() const;

    int getIntegerForKey(std::string_view key, int defaultValue = 0);
    bool getBoolForKey(std::string_view key, bool defaultValue = false);
    std::string getStringForKey(std::string_view key, const std::string& defaultValue = {});
    void setIntegerForKey(std::string_view key, int value);
    void setBoolForKey(std::string_view key, bool value);
    void setStringForKey(std::string_view key, std::string value);
    bool hasKey(std::string_view key);

    // Writes every value to the settings file. True when the file now holds them (always true
    // in memory only). Failures are logged; the values stay in memory.
    bool flush();

    // Every stored value, by key.
    const SettingsMap& values();
    // The same as the settings file holds it (see serialize()).
    std::string toJson();

    // Test hook: when set, flush() writes and syncs the temporary file and then stops before the
    // rename, as if the process had been killed there.
    void setStopFlushAfterTempWrite(bool on) { stopAfterTemp_ = on; }

    // The file format, also used by the fuzzer: {"version":1,"values":{"key":{"t":"int","v":5}}}
    // with "t" one of "int", "bool", "string". parse() gives nothing for anything else.
    static std::string serialize(const SettingsMap& values);
    static std::optional<SettingsMap> parse(std::string_view text);

    static constexpr const char* kFileName = "settings.json";
    static constexpr int kFormatVersion = 1;

private:
    SettingsStore() = default;
    void ensureLoaded();
    void load();
    void keepCorruptFileAside(const std::string& path, std::string_view why);
    const SettingValue* find(std::string_view key);

    std::string folder_;
    SettingsMap values_;
    bool loaded_ = false;
    bool stopAfterTemp_ = false;
    // Set when a bad file could not be moved aside: flushing then would destroy it.
    bool flushBlocked_ = false;
};

} // namespace engine
