/*
 * Checks how files are found, how property lists are parsed and shared, and where writes may go,
 * using real files in temporary folders. A name is looked up in the data folder and then in the
 * assets folder, and the file found is read as text or parsed into a Value tree. Bad input is
 * expected to give defaults or empty maps, not errors. The folders are settings of one shared
 * FileUtils instance, so a test sets them before it reads and the fixture resets them around it.
 * Parsed trees outlive that instance, and the sharing test relies on this.
 */
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>

using engine::FileUtils;
using engine::parsePropertyList;
using engine::Value;
namespace fs = std::filesystem;

namespace {

// Resets the shared instance on both sides of a test, so folders set by one test do not reach the
// next, even when an assertion ends it early.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::resetInstance();
        engine::Log::clear();
    }
    void TearDown() override { FileUtils::resetInstance(); }
    // Asks for the instance on every call, so code that runs after a resetInstance() in mid-test
    // works on the new one.
    FileUtils& files() { return FileUtils::getInstance(); }
};

TEST_F(FileUtilsTest, DataFolderIsSearchedBeforeAssetsFolder) {
    TempFolder data, assets;
    writeText(data.file("Truck9.plist"), "from data");
    writeText(assets.file("Truck9.plist"), "from assets");
    writeText(assets.file("fonts/a.ttf"), "font");
    // A folder named like an image, to show that the lookup wants a regular file and not just an
    // existing path.
    fs::create_directories(data.path() / "folder.png");
    files().setDataFolder(data.str());
    files().setAssetsFolder(assets.str());

    EXPECT_EQ(files().getStringFromFile("Truck9.plist"), "from data");
    EXPECT_EQ(files().fullPathForFilename("fonts/a.ttf"), assets.file("fonts/a.ttf"));
    EXPECT_TRUE(files().isFileExist("fonts/a.ttf"));
    EXPECT_FALSE(files().isFileExist("folder.png")) << "a folder is no file";
    EXPECT_FALSE(files().isFileExist("missing.png"));
    // A name that is not found gives an empty path, and so does an empty name, which must not
    // resolve to the search folder itself.
    EXPECT_EQ(files().fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_EQ(files().getStringFromFile("missing.png"), "");
    // An absolute path to an existing file comes back unchanged.
    EXPECT_EQ(files().fullPathForFilename(assets.file("fonts/a.ttf")), assets.file("fonts/a.ttf"));
}

TEST_F(FileUtilsTest, DefaultsPointAtTheRepositoryDataAndTheUserDataFolder) {
    EXPECT_EQ(files().dataFolder(), std::string(GALLEY_SOURCE_DIR) + "/data");
    EXPECT_EQ(files().assetsFolder(), "");

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv calls below may invalidate the pointer from getenv; afterwards
    // oldXdg only tells whether the variable was set.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(FileUtils::defaultWritablePath(), "/srv/xdg/galley");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/cook", 1);
    // A relative XDG_DATA_HOME is ignored, so the path is built from HOME instead.
    EXPECT_EQ(FileUtils::defaultWritablePath(), "/home/cook/.local/share/galley");
    // The environment belongs to the whole process, so this variable is put back, or removed if it
    // was not set: an empty value is not the same as none.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(FileUtilsTest, ReadsThePlistlibFixture) {
    files().setDataFolder(GALLEY_TEST_DATA);
    const Value root = files().getValueFromFile("plistlib_fixture.plist");
    ASSERT_TRUE(root.isMap());

    const Value& order = root["Level7"]["Customer"]["1"];
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].asInt(), 103);
    EXPECT_EQ(order[1].asInt(), 118);
    // An empty array stays an array of size 0, distinct from the null read for the next key.
    EXPECT_TRUE(root["Level7"]["Customer"]["3"].isArray());
    EXPECT_EQ(root["Level7"]["Customer"]["3"].size(), 0u);
    EXPECT_TRUE(root["Level7"]["Customer"]["4"].isNull());

    const Value& nested = root["nested"];
    EXPECT_EQ(nested[0][1].asInt(), 2);
    EXPECT_EQ(nested[1][1][1][0].asInt(), 5);
    EXPECT_TRUE(nested[2]["inner"][0].asBool());
    EXPECT_FALSE(nested[2]["inner"][1].asBool());

    // Text keeps its String type and is converted only on access: "2.75" gives 2 as an int because
    // the fraction is cut, and text that is no number gives 0.
    EXPECT_EQ(root["countText"].type(), Value::Type::String);
    EXPECT_EQ(root["countText"].asInt(), 42);
    EXPECT_EQ(root["negativeText"].asInt(), -17);
    EXPECT_EQ(root["realText"].asInt(), 2);
    EXPECT_FLOAT_EQ(root["realText"].asFloat(), 2.75f);
    EXPECT_EQ(root["word"].asInt(), 0);
    EXPECT_EQ(root["blank"].asString(), "   ");
    EXPECT_EQ(root["empty"].asString(), "");
    EXPECT_EQ(root["escaped"].asString(), "<a & b> \"q\"");
    // The expected text is spelled as UTF-8 bytes, so the check does not depend on the encoding of
    // this source.
    EXPECT_EQ(root["unicode"].asString(), "caf\xC3\xA9 \xE2\x98\x95");

    EXPECT_EQ(root["count"].type(), Value::Type::Integer);
    EXPECT_EQ(root["count"].asInt(), 12);
    EXPECT_EQ(root["negative"].asInt(), -3);
    EXPECT_EQ(root["big"].asInt64(), 1099511627776);
    // 1099511627776 is 2 to the power 40. It fits asInt64(), while asInt() clamps it to INT_MAX;
    // keeping only the low 32 bits would have given 0.
    EXPECT_EQ(root["big"].asInt(), INT_MAX);
    EXPECT_EQ(root["half"].type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(root["half"].asDouble(), 0.5);
    EXPECT_EQ(root["negativeReal"].asInt(), -2);
    EXPECT_TRUE(root["yes"].asBool());
    // The type is checked too, since a false result alone could also come from a value that is no
    // boolean.
    EXPECT_EQ(root["no"].type(), Value::Type::Bool);
    EXPECT_FALSE(root["no"].asBool());
    EXPECT_TRUE(root["emptyArray"].isArray());
    EXPECT_TRUE(root["emptyDict"].isMap());
    EXPECT_EQ(root["when"].asString(), "2024-03-05T08:30:00Z");
    // The length is given because the data starts with a zero byte: without it the expected string
    // would end there and be empty.
    EXPECT_EQ(root["bytes"].asString(), std::string("\x00\x01hi", 4));

    EXPECT_EQ(files().getValueMapFromFile("plistlib_fixture.plist").size(), root.size());
}

TEST_F(FileUtilsTest, MissingOrMalformedPropertyListsReadAsAnEmptyMap) {
    std::string deep;
    // The tags are balanced, so only the depth limit can reject this text, ten levels past the
    // maximum.
    for (int i = 0; i < engine::kPropertyListMaxDepth + 10; ++i) deep += "<array>";
    for (int i = 0; i < engine::kPropertyListMaxDepth + 10; ++i) deep += "</array>";

    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"not xml", "Level1 = 1"},
        {"truncated", "<plist version=\"1.0\"><dict><key>Level1</key><dict><key>Customer</key>"},
        {"mismatched tags", "<plist><dict></array></plist>"},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"unknown root", "<html><body/></html>"},
        {"nested too deeply", "<plist>" + deep + "</plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Value v = parsePropertyList(c.xml);
        // Still a map and not null, so callers can look up keys without checking for failure
        // first.
        EXPECT_TRUE(v.isMap());
        EXPECT_EQ(v.size(), 0u);
    }
    EXPECT_TRUE(files().getValueFromFile("no-such-file.plist").isMap());
    EXPECT_TRUE(files().getValueMapFromFile("no-such-file.plist").empty());
}

// A property list is parsed once and its tree shared; a file changed in any way (a rewrite of the
// same size, a replacement, a removal) is read again at once.
TEST_F(FileUtilsTest, APropertyListIsParsedOnceUntilItsFileChanges) {
    TempFolder data;
    files().setDataFolder(data.str());
    const std::string path = data.file("Orders.plist");
    const auto list = [](const char* value) {
        return std::string("<plist><dict><key>a</key><string>") + value + "</string></dict></plist>";
    };
    // Returns the shared pointer, so comparing two reads compares addresses: equal means the very
    // same tree, not one with equal content.
    const auto read = [this] { return files().sharedValueFromFile("Orders.plist"); };

    writeText(path, list("one"));
    // Held to the end of the test, which keeps the first tree alive, so a later parse cannot land
    // on the same address and pass for it.
    const auto first = read();
    EXPECT_EQ((*first)["a"].asString(), "one");
    EXPECT_EQ(read(), first) << "parsed again";
    FileUtils::resetInstance(); // a new boot of the same process
    files().setDataFolder(data.str());
    // The same tree after a reset: the parsed lists are kept outside the FileUtils instance.
    EXPECT_EQ(read(), first);
    EXPECT_EQ(files().getValueFromFile("Orders.plist")["a"].asString(), "one");

    // The same size, written in place (the file system's clock may not have moved: the time is
    // set apart by hand).
    const auto time = fs::last_write_time(path);
    writeText(path, list("two"));
    // "one" and "two" have the same length, so the size does not give the change away; the time
    // moved by a second does.
    fs::last_write_time(path, time + std::chrono::seconds(1));
    EXPECT_EQ((*read())["a"].asString(), "two");

    writeText(path + ".new", list("three"));
    // Replaces the file by a rename, without writing to the old one.
    fs::rename(path + ".new", path);
    EXPECT_EQ((*read())["a"].asString(), "three");

    writeText(path, "<plist><dict><key>a</key>"); // malformed: empty, every time
    EXPECT_TRUE(read()->isMap());
    EXPECT_EQ(read()->size(), 0u);

    fs::remove(path);
    // A missing file gives a null pointer here, unlike a malformed one, which gives an empty map;
    // getValueFromFile() turns both into an empty map.
    EXPECT_EQ(read(), nullptr) << "no such file";
    EXPECT_EQ(files().getValueFromFile("Orders.plist").size(), 0u);

    // Searched like any file: the data folder first, then the assets folder.
    TempFolder assets;
    files().setAssetsFolder(assets.str());
    writeText(assets.file("Orders.plist"), list("assets"));
    EXPECT_EQ((*read())["a"].asString(), "assets");
    // The data file is back and wins at once over the assets file just read, so the search runs
    // again on each read and its result is not remembered.
    writeText(path, list("data"));
    EXPECT_EQ((*read())["a"].asString(), "data");
    EXPECT_EQ((*files().sharedValueFromFile(assets.file("Orders.plist")))["a"].asString(), "assets");
}

TEST_F(FileUtilsTest, OddPartsOfAWellFormedListReadAsDefaults) {
    Value v = parsePropertyList(R"(<?xml version="1.0"?>
        <plist><dict>
          <key>notNumber</key><integer>abc</integer>
          <key>hex</key><integer>0x1F</integer>
          <key>spaced</key><integer> 7 </integer>
          <key>huge</key><integer>99999999999999999999</integer>
          <key>badReal</key><real>1.5x</real>
          <key>infinite</key><real>inf</real>
          <key>unknown</key><color>red</color>
          <key>dup</key><integer>1</integer>
          <key>dup</key><integer>2</integer>
          <key>cdata</key><string><![CDATA[a<b]]></string>
          <integer>5</integer>
          <key>dangling</key>
        </dict></plist>)");
    // The whole text must be a number: "abc" gives 0, and "1.5x" below gives 0.0, not 1.5.
    EXPECT_EQ(v["notNumber"].asInt(), 0);
    EXPECT_EQ(v["hex"].asInt(), 31);
    EXPECT_EQ(v["spaced"].asInt(), 7);
    // Too large even for 64 bits, so it reads as 0; only a number that was parsed is clamped, as
    // "inf" is to INT_MAX below.
    EXPECT_EQ(v["huge"].asInt(), 0);
    EXPECT_EQ(v["badReal"].asDouble(), 0.0);
    EXPECT_EQ(v["infinite"].asInt(), INT_MAX);
    EXPECT_TRUE(v["unknown"].isNull());
    // An unknown element still uses up its key, which is present with a null value, whereas a key
    // with nothing after it is left out.
    EXPECT_TRUE(v.contains("unknown"));
    EXPECT_EQ(v["dup"].asInt(), 2);
    EXPECT_EQ(v["cdata"].asString(), "a<b");
    EXPECT_FALSE(v.contains("dangling"));
    // Ten keys have a value, but `dup` counts once, with its last value, which leaves nine.
    EXPECT_EQ(v.size(), 9u) << "the value without a key is dropped";

    // A bare root without <plist> reads too; so does an array root.
    EXPECT_EQ(parsePropertyList("<dict><key>a</key><true/></dict>")["a"].asBool(), true);
    EXPECT_EQ(parsePropertyList("<plist><array><integer>3</integer></array></plist>")[0].asInt(), 3);
}

TEST_F(FileUtilsTest, WritesStayInsideTheWritableFolder) {
    TempFolder root;
    // One level below the temporary root and not created yet, so a name that climbs out with ".."
    // would leave its file in the root, where the check below looks.
    const std::string writable = root.file("save");
    files().setWritablePath(writable);

    // Refused are the empty name, an absolute path, names that climb out once resolved
    // ("a/../../escape.txt" is "../escape.txt") and names that stand for a folder and not a file.
    for (const char* bad : {"", "/tmp/escape.txt", "../escape.txt", "a/../../escape.txt", "a/..", ".", "dir/",
                            "./../escape.txt"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(files().writeStringToFile("x", bad));
    }
    EXPECT_FALSE(fs::exists(root.file("escape.txt")));
    EXPECT_FALSE(fs::exists("/tmp/escape.txt"));

    ASSERT_TRUE(files().writeStringToFile("2024-03-05", "daily/last.txt"));
    // The second write replaces the content and does not append; the first had to create both
    // "save" and "daily".
    ASSERT_TRUE(files().writeStringToFile("2024-03-06", "daily/last.txt"));
    EXPECT_EQ(readText(writable + "/daily/last.txt"), "2024-03-06");

    files().setWritablePath("");
    // Without a writable folder a write fails; it does not fall back to the working directory.
    EXPECT_FALSE(files().writeStringToFile("x", "nowhere.txt"));
}

} // namespace
