/*
 * These tests drive the one shared settings store against real files in a temporary folder.
 * Setters change values in memory, flush() writes them to a temporary file that is then renamed to
 * settings.json, and restart() drops the instance and points a fresh one at the same folder. A
 * value read through restart() therefore comes from disk, while one read through store() may never
 * have been written. Around that path the tests check type conversion, interrupted and failed
 * writes, and rejected files.
 */
#include "engine/services/SettingsStore.h"
#include "engine/services/Log.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public StoreFixture {
protected:
    // The fixed temporary name of older versions.
    std::string tempPath() const { return settingsPath() + ".tmp"; }
    // The temporary files in the folder, by name.
    std::vector<std::string> temps() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 matches only at the start of the name, so this finds the fixed
            // ".tmp" name as well as names with more text after it.
            if (name.rfind(std::string(SettingsStore::kFileName) + ".tmp", 0) == 0) names.push_back(name);
        }
        return names;
    }
};

TEST_F(SettingsStoreTest, AbsentKeysReadAsDefaults) {
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 0);
    EXPECT_FALSE(store().getBoolForKey("isonce"));
    EXPECT_EQ(store().getStringForKey("LoginDayTime"), "");
    EXPECT_EQ(store().getIntegerForKey("TotalCoins", 7), 7);
    EXPECT_FALSE(store().hasKey("TotalCoins"));
    EXPECT_FALSE(fs::exists(settingsPath())) << "reading must not create the file";
}

TEST_F(SettingsStoreTest, ValuesSurviveFlushAndRestartWithTheirTypes) {
    store().setIntegerForKey("isonce", 1);
    store().setIntegerForKey("BoostCupCake", -1);
    store().setBoolForKey("HINT_SHOP", true);
    store().setBoolForKey("HINT_SPIN", false);
    store().setStringForKey("LoginDayTime", "2024-3-05");
    ASSERT_TRUE(store().flush());

    SettingsStore& s = restart();
    EXPECT_EQ(s.getIntegerForKey("BoostCupCake"), -1);
    EXPECT_TRUE(s.getBoolForKey("HINT_SHOP"));
    // False is also what an absent key reads as, so only hasKey can show that the stored false
    // survived.
    EXPECT_TRUE(s.hasKey("HINT_SPIN"));
    EXPECT_EQ(s.getStringForKey("LoginDayTime"), "2024-3-05");

    // The raw file is checked too, because the type tag "t" is what keeps an integer 1 and a bool
    // true apart after a reload.
    auto doc = nlohmann::json::parse(readText(settingsPath()));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["values"]["isonce"], (nlohmann::json{{"t", "int"}, {"v", 1}}));
    EXPECT_EQ(doc["values"]["HINT_SHOP"], (nlohmann::json{{"t", "bool"}, {"v", true}}));
    EXPECT_EQ(doc["values"]["LoginDayTime"], (nlohmann::json{{"t", "string"}, {"v", "2024-3-05"}}));
}

TEST_F(SettingsStoreTest, IntegersAndBoolsReadAsEachOtherButStringsDoNot) {
    store().setIntegerForKey("one", 1);
    store().setIntegerForKey("zero", 0);
    store().setIntegerForKey("minus", -5);
    store().setBoolForKey("yes", true);
    store().setBoolForKey("no", false);
    store().setStringForKey("text", "5");
    ASSERT_TRUE(store().flush());

    auto check = [](SettingsStore& s) {
        EXPECT_TRUE(s.getBoolForKey("one"));
        // The default passed here is the opposite of the expected result, so false can only come
        // from the stored 0. The integer read of "no" with default 9 works the same way.
        EXPECT_FALSE(s.getBoolForKey("zero", true));
        EXPECT_TRUE(s.getBoolForKey("minus"));
        EXPECT_EQ(s.getIntegerForKey("yes"), 1);
        EXPECT_EQ(s.getIntegerForKey("no", 9), 0);
        // The text "5" is not parsed as a number: a string read as an integer gives the default,
        // here 0.
        EXPECT_EQ(s.getIntegerForKey("text"), 0);
        EXPECT_FALSE(s.getBoolForKey("text"));
        EXPECT_EQ(s.getStringForKey("one", "dflt"), "dflt");
    };
    check(store());
    check(restart()); // the file keeps the stored type
}

TEST_F(SettingsStoreTest, KillBetweenTempWriteAndRenameKeepsTheOldState) {
    store().setIntegerForKey("TotalCoins", 100);
    ASSERT_TRUE(store().flush());
    const std::string before = readText(settingsPath());

    store().setStopFlushAfterTempWrite(true);
    store().setIntegerForKey("TotalCoins", 250);
    // The stopped flush reports failure because the rename never happened, so settings.json still
    // holds 100 while 250 exists only in the temporary file.
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(temps().size(), 1u) << "the simulated kill leaves the new state in the temporary file";
    EXPECT_EQ(readText(settingsPath()), before);

    SettingsStore& s = restart();
    EXPECT_EQ(s.getIntegerForKey("TotalCoins"), 100);
    EXPECT_TRUE(temps().empty()) << "leftover temporary file is cleaned on load";
    // An interrupted flush is not treated as corruption: the old file is intact, so the load gives
    // no warning.
    EXPECT_EQ(settingsLines(LogLevel::Warning), 0u);

    s.setIntegerForKey("TotalCoins", 300);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(restart().getIntegerForKey("TotalCoins"), 300);
}

TEST_F(SettingsStoreTest, TornTemporaryFileIsIgnored) {
    store().setIntegerForKey("Life", 4);
    ASSERT_TRUE(store().flush());
    // The JSON breaks off right after "v":, so loading it in place of settings.json would lose the
    // stored 4.
    writeText(tempPath(), R"({"version":1,"values":{"Life":{"t":"int","v":)");

    EXPECT_EQ(restart().getIntegerForKey("Life"), 4);
    EXPECT_FALSE(fs::exists(tempPath()));
}

TEST_F(SettingsStoreTest, BadSaveFileReadsAsDefaultsAndIsKeptAside) {
    store().setIntegerForKey("TotalCoins", 100);
    store().setStringForKey("LoginDayTime", "2024-3-05");
    const std::string good = SettingsStore::serialize(store().values());

    // One bad entry rejects the whole file. 4294967296 is 2^32, which cut down to 32 bits would
    // become 0 and look like a default, and 1.0 is refused although it is whole. The binary case
    // passes its length, 5, because it begins with a zero byte that would otherwise end the
    // string.
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not json", "TotalCoins=100\n"},
        {"binary", std::string("\x00\xff\xfe{\x01", 5)},
        {"json but no object", "[1,2,3]"},
        {"unknown version", R"({"version":2,"values":{}})"},
        {"version as text", R"({"version":"1","values":{}})"},
        {"values missing", R"({"version":1})"},
        {"unknown type", R"({"version":1,"values":{"a":{"t":"float","v":1.5}}})"},
        {"value of wrong type", R"({"version":1,"values":{"TotalCoins":{"t":"int","v":"100"}}})"},
        {"integer too large", R"({"version":1,"values":{"TotalCoins":{"t":"int","v":4294967296}}})"},
        {"real for int", R"({"version":1,"values":{"TotalCoins":{"t":"int","v":1.0}}})"},
        {"entry no object", R"({"version":1,"values":{"TotalCoins":100}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the folder makes every case start its numbering again, so the copy is always
        // ".corrupt-1".
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        writeText(settingsPath(), c.content);
        Log::clear();

        SettingsStore& s = restart();
        EXPECT_EQ(s.getIntegerForKey("TotalCoins"), 0);
        EXPECT_EQ(s.getStringForKey("LoginDayTime"), "");
        EXPECT_TRUE(s.values().empty());
        // Together with the next check this means exactly one line of any level, and that line is
        // a warning.
        EXPECT_EQ(Log::count("settings"), 1u);
        EXPECT_EQ(settingsLines(LogLevel::Warning), 1u);
        EXPECT_FALSE(fs::exists(settingsPath()));
        EXPECT_EQ(readText(settingsPath() + ".corrupt-1"), c.content) << "kept aside byte for byte";

        s.setIntegerForKey("TotalCoins", 5);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(restart().getIntegerForKey("TotalCoins"), 5);
        // A later flush and reload must neither touch the copy nor report it again.
        EXPECT_EQ(readText(settingsPath() + ".corrupt-1"), c.content);
        EXPECT_EQ(Log::count("settings"), 1u);
    }
}

TEST_F(SettingsStoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
    writeText(settingsPath(), "first bad");
    // This load moves the first bad file to ".corrupt-1", which frees the path for the second, so
    // the next copy has to take number 2.
    restart().getIntegerForKey("x");
    writeText(settingsPath(), "second bad");
    restart().getIntegerForKey("x");

    EXPECT_EQ(readText(settingsPath() + ".corrupt-1"), "first bad");
    EXPECT_EQ(readText(settingsPath() + ".corrupt-2"), "second bad");
}

TEST_F(SettingsStoreTest, FailedFlushKeepsValuesInMemoryAndLogs) {
    // A regular file stands where a parent folder is needed, so "occupied/save" cannot be created
    // whatever the user's permissions.
    writeText(folder.file("occupied"), "a file, not a folder");
    SettingsStore& s = store();
    s.setSaveFolder(folder.file("occupied/save"));
    s.setIntegerForKey("Life", 3);
    Log::clear();

    EXPECT_FALSE(s.flush());
    EXPECT_EQ(settingsLines(LogLevel::Error), 1u);
    EXPECT_EQ(s.getIntegerForKey("Life"), 3);
}

TEST_F(SettingsStoreTest, FlushCreatesAMissingSaveFolder) {
    store().setSaveFolder(folder.file("deep/er/save"));
    store().setIntegerForKey("Life", 5);
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(fs::exists(folder.file("deep/er/save/settings.json")));
}

TEST_F(SettingsStoreTest, ResetStoreLivesInMemoryOnly) {
    SettingsStore::resetInstance();
    SettingsStore& s = SettingsStore::getInstance();
    EXPECT_EQ(s.saveFolder(), "");
    s.setIntegerForKey("Life", 5);
    // Without a save folder, flush() has nothing to write and counts that as success, not failure.
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.getIntegerForKey("Life"), 5);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(SettingsStoreTest, ListingAndJsonDumpShowEveryValue) {
    store().setIntegerForKey("TotalCoins", 100);
    store().setBoolForKey("HINT_SHOP", true);
    store().setStringForKey("LoginDayTime", "2024-3-05");

    const engine::SettingsMap expected = {
        {"HINT_SHOP", true}, {"LoginDayTime", std::string("2024-3-05")}, {"TotalCoins", 100}};
    EXPECT_EQ(store().values(), expected);
    EXPECT_EQ(SettingsStore::parse(store().toJson()), expected);
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8StillFlushes) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    store().setStringForKey("bad", std::string("a\xff"
                                               "b"));
    ASSERT_TRUE(store().flush());
    // The replacement loses data: the single byte FF comes back as the three bytes EF BF BD, but
    // the text around it and the flush itself survive.
    EXPECT_EQ(restart().getStringForKey("bad"), "a\xEF\xBF\xBD"
                                                "b"); // U+FFFD in place of the bad byte
}

} // namespace
