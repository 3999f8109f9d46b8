/*
 * Checks the asset catalogue, the process-wide table that answers for image sizes, skeleton data,
 * sounds, data files and image looks by name. The tests reach it through one fixture that resets
 * it before and after each test, so a test starts from the default state and then loads its own
 * JSON text, points it at a folder it has written, or uses the shipped data. Unknown names do not
 * fail: they yield defaults and are noted in a missing list, so many checks tell a real entry from
 * a default by its exact size or duration. Warnings are read back from the shared log, which a
 * test must clear just before the step it wants to observe.
 */
#include "engine/assets/AssetCatalogue.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds no catalogue of its own, only the scratch folder, because the catalogue is a shared
// instance that outlives the fixture object.
class AssetCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { AssetCatalogue::reset(); }
    // A test may have pointed the catalogue into the scratch folder, so the catalogue is reset
    // before that folder is deleted.
    void TearDown() override {
        AssetCatalogue::reset();
        if (!scratch_.empty()) fs::remove_all(scratch_);
    }
    // Asked for anew at each use, so that no test keeps a reference across a reset().
    static AssetCatalogue& catalogue() { return AssetCatalogue::instance(); }

    // A fresh folder for files a test writes.
    fs::path scratch() {
        // An empty path means that no folder has been made yet. Later calls in the same test
        // return the same folder, and a test that never calls this leaves nothing for TearDown to
        // delete.
        if (scratch_.empty()) {
            // The process id and the test's name together keep test processes running side by
            // side, and the tests within one process, out of each other's files.
            scratch_ =
                fs::temp_directory_path() / ("galley-assets-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::create_directories(scratch_);
        }
        return scratch_;
    }
    // Makes the parent folders first, so callers can name a nested path directly. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the caller
    // goes on to load it. Binary mode keeps the bytes exactly as given.
    static void writeText(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Writes a real, decodable image, so that its size can be read from the file itself. The
    // ASSERT inside returns from this helper only: the calling test carries on, though it is
    // already marked as failed.
    static void writePng(const fs::path& path, unsigned width, unsigned height) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Eight-bit gray takes one byte per pixel, so a row is exactly width bytes, and the same
        // row serves for the full height.
        std::vector<png_byte> row(width, 0x80);
        for (unsigned y = 0; y < height; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        // libpng does not close a FILE handed to it through png_init_io, so it is closed here,
        // after the write struct that refers to it is gone.
        std::fclose(file);
    }

private:
    fs::path scratch_;
};

// Derives the kind from the name alone: "BGMUSIC.mp3" is a sound, and "KPW_main", having no dot,
// is a skeleton. A name with any other extension gives nullopt, which the caller treats as a
// failure, so a new file type in the name list has to be added here.
std::optional<AssetKind> kindOf(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // name shorter than the extension.
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (endsWith(".png")) return AssetKind::Image;
    if (endsWith(".mp3")) return AssetKind::Sound;
    if (endsWith(".ttf")) return AssetKind::Font;
    if (endsWith(".plist")) return AssetKind::Particle;
    if (name.find('.') == std::string::npos) return AssetKind::Skeleton;
    return std::nullopt;
}

// Every asset name the game uses is in the shipped catalogue: no lookup falls back to a default.
TEST_F(AssetCatalogueTest, EveryGameAssetResolvesFromTheShippedCatalogue) {
    // Nothing in this test loads a text or sets a folder, so this is the catalogue as it stands
    // after reset(). Stopping here gives one clear failure with the path, not one for each name in
    // the list.
    ASSERT_TRUE(catalogue().loadedOk()) << catalogue().cataloguePath();
    std::ifstream list(GALLEY_TEST_DATA "/asset_names.txt");
    ASSERT_TRUE(list.good());
    std::string name;
    int checked = 0;
    while (std::getline(list, name)) {
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        const auto kind = kindOf(name);
        ASSERT_TRUE(kind.has_value());
        // Property lists are particle effects, except the per-kitchen order files.
        const AssetKind k =
            (*kind == AssetKind::Particle && !catalogue().knowsPattern(AssetKind::Particle, name) &&
             catalogue().knowsPattern(AssetKind::DataFile, name))
                ? AssetKind::DataFile
                : *kind;
        // A plain name is checked as it stands. A name holding "%d" stands for a family, and is
        // replaced by the names the catalogue expands it to, each of which is then checked in
        // turn.
        std::vector<std::string> names{name};
        if (name.find("%d") != std::string::npos) {
            EXPECT_TRUE(catalogue().knowsPattern(k, name));
            names = catalogue().expansions(k, name);
            EXPECT_FALSE(names.empty());
        }
        for (const auto& n : names) {
            EXPECT_TRUE(catalogue().knows(k, n)) << n;
            if (k == AssetKind::Image) {
                const Size size = catalogue().imageSize(n);
                EXPECT_GT(size.width, 0.0f);
                EXPECT_GT(size.height, 0.0f);
            }
            // A placeholder is what an unknown skeleton gets, so the flag has to be checked as
            // well as the contents.
            if (k == AssetKind::Skeleton) {
                const SkeletonData data = catalogue().skeleton(n);
                EXPECT_FALSE(data.placeholder);
                EXPECT_FALSE(data.animations.empty());
                EXPECT_GT(data.bounds.size.width, 0.0f);
            }
        }
        ++checked;
    }
    // Guards against a cut-down name list, with which the loop would pass while checking next to
    // nothing.
    EXPECT_GT(checked, 500);
    // The lookups above would have recorded any name they could not find. The streamed message is
    // evaluated only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(catalogue().missing().empty()) << catalogue().missing().front();
}

// The animations and slots that the screens look up by name.
TEST_F(AssetCatalogueTest, SkeletonsListTheAnimationsAndSlotsTheScreensUse) {
    const SkeletonData chef = catalogue().skeleton("KPW_main");
    // A known skeleton gives 0 for an animation it lacks, as "Stap_4" shows below, so a positive
    // duration proves that the animation exists.
    for (const char* a : {"Stap_1", "Stap_2", "Stap_3"}) EXPECT_GT(chef.duration(a), 0.0f) << a;
    EXPECT_EQ(chef.duration("Stap_4"), 0.0f);
    // Slot names are matched exactly: this one has two spaces before the "!", and the same name
    // with one space is not found.
    EXPECT_TRUE(catalogue().skeleton("Achivement").hasSlot("button  !_a"));
    EXPECT_FALSE(catalogue().skeleton("Achivement").hasSlot("button !_a"));
    const SkeletonData customer = catalogue().skeleton("KPW_girl_3");
    std::vector<std::string> used{"Walk_normal", "Idle_eb_normal", "Idle_eb_sad", "Idle_eb_happy"};
    // Each prefix is numbered from 1 up to its last value, so "Done_" with 2 adds "Done_1" and
    // "Done_2". That makes 19 names beside the four given above.
    for (auto [prefix, last] :
         {std::pair{"Starting_", 3}, {"Happy_", 5}, {"Sad_", 4}, {"Angry_", 5}, {"Done_", 2}})
        for (int i = 1; i <= last; ++i) used.push_back(prefix + std::to_string(i));
    for (const auto& a : used) EXPECT_TRUE(customer.hasAnimation(a)) << a;
}

TEST_F(AssetCatalogueTest, UnknownNamesTakeDefaultsAndAreRecordedOnce) {
    EXPECT_EQ(catalogue().imageSize("NoSuchImage.png"), AssetCatalogue::kDefaultImageSize);
    // The second request for the same name must not add a second entry to the missing list
    // compared below.
    EXPECT_EQ(catalogue().imageSize("NoSuchImage.png"), Size(64, 64));
    const SkeletonData ghost = catalogue().skeleton("NoSuchSkeleton");
    EXPECT_TRUE(ghost.placeholder);
    EXPECT_EQ(ghost.bounds, AssetCatalogue::kDefaultSkeletonBounds);
    // A placeholder gives 1 for whatever animation it is asked about, unlike a known skeleton,
    // which gives 0 for one it lacks.
    EXPECT_EQ(ghost.duration("anything"), 1.0f);
    EXPECT_TRUE(ghost.slots.empty());
    EXPECT_FALSE(catalogue().hasSound("NoSuchSound.mp3"));
    EXPECT_TRUE(catalogue().hasSound("BGMUSIC.mp3"));
    // Names of different kinds share one list, in the order they were first asked for.
    // "BGMUSIC.mp3" was found, so it is not among them.
    EXPECT_EQ(catalogue().missing(),
              (std::vector<std::string>{"NoSuchImage.png", "NoSuchSkeleton", "NoSuchSound.mp3"}));
    EXPECT_TRUE(catalogue().isMissing("NoSuchSkeleton"));
    catalogue().clearMissing();
    EXPECT_TRUE(catalogue().missing().empty());
    // knows() only asks.
    EXPECT_FALSE(catalogue().knows(AssetKind::Image, "NoSuchImage.png"));
    EXPECT_TRUE(catalogue().missing().empty());
}

TEST_F(AssetCatalogueTest, MissingOrMalformedCatalogueReadsAsEmpty) {
    // The "nowhere" folder is never created, so there is no catalogue to read, and lookups must
    // still answer with defaults.
    catalogue().setDataDirectory((scratch() / "nowhere").string());
    EXPECT_FALSE(catalogue().loadedOk());
    EXPECT_EQ(catalogue().imageSize("BlackBg.png"), Size(64, 64));

    // The flag is the result expected from loadFromString: true needs valid JSON with an object at
    // the top, whatever its sections hold.
    const std::pair<const char*, bool> texts[] = {
        {"", false},
        {"{ not json", false},
        {"[1, 2, 3]", false},
        {R"({"images": 5, "skeletons": [], "sounds": {"a": 1}})", true}, // well-formed, nothing usable
    };
    for (const auto& [text, wellFormed] : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(catalogue().loadFromString(text), wellFormed);
        EXPECT_EQ(catalogue().imageSize("BlackBg.png"), Size(64, 64));
        // The shipped catalogue does have "KPW_main", so a placeholder here shows that its entries
        // do not shine through after a bad load.
        EXPECT_TRUE(catalogue().skeleton("KPW_main").placeholder);
        // In the last text "a" is a key of an object where a list of sounds belongs, so it does
        // not count as a sound.
        EXPECT_FALSE(catalogue().hasSound("a"));
    }
    // Entries of the wrong shape are skipped, good ones kept.
    ASSERT_TRUE(catalogue().loadFromString(R"({
        "images": {"Neg.png": [-1, 5], "Short.png": [3], "Text.png": "big", "Good.png": [12, 34]},
        "skeletons": {"s": {"bounds": [1, 2], "animations": {"a": "long", "b": 0.5}, "slots": [3, "x"]}},
        "sounds": [7, {"name": 8}, "ok.mp3"]})"));
    EXPECT_EQ(catalogue().imageSize("Good.png"), Size(12, 34));
    // A negative side, a single number and a text in place of the pair all lead to the default
    // size, not to a partly read one.
    for (const char* n : {"Neg.png", "Short.png", "Text.png"})
        EXPECT_EQ(catalogue().imageSize(n), Size(64, 64));
    const SkeletonData s = catalogue().skeleton("s");
    // Bad parts are dropped one by one and the skeleton itself stays: two numbers are no bounds,
    // so the default bounds apply, while the good animation "b" and slot "x" are kept.
    EXPECT_EQ(s.bounds, AssetCatalogue::kDefaultSkeletonBounds);
    // A placeholder would give 1 here, so the 0 also shows that "s" was taken as a real entry.
    EXPECT_EQ(s.duration("a"), 0.0f);
    EXPECT_EQ(s.duration("b"), 0.5f);
    EXPECT_EQ(s.slots, std::vector<std::string>{"x"});
    EXPECT_TRUE(catalogue().hasSound("ok.mp3"));
}

TEST_F(AssetCatalogueTest, PatternsExpandOverTheirRangesAndExplicitEntriesWin) {
    struct Case {
        const char* pattern;
        std::vector<std::pair<int, int>> ranges;
        std::vector<std::string> expected;
    };
    // With two placeholders the last one runs fastest: B1_0, B1_1, B2_0, B2_1. A pattern without a
    // placeholder gives itself, while a placeholder with no range, or with a range that runs
    // backwards, gives no names.
    const Case cases[] = {
        {"A%d.png", {{1, 3}}, {"A1.png", "A2.png", "A3.png"}},
        {"B%d_%d.png", {{1, 2}, {0, 1}}, {"B1_0.png", "B1_1.png", "B2_0.png", "B2_1.png"}},
        {"C%ds.png", {{2, 2}}, {"C2s.png"}},
        {"Plain.png", {}, {"Plain.png"}},
        {"D%d.png", {}, {}},
        {"E%d.png", {{3, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(AssetCatalogue::expandPattern(c.pattern, c.ranges), c.expected);
    }
    ASSERT_TRUE(catalogue().loadFromString(R"({
        "images": {"Key%d.png": {"size": [10, 20], "range": [1, 6]}, "Key3.png": [99, 98]},
        "skeletons": {"npc_%d": {"range": [1, 2], "bounds": [-5, 0, 10, 30], "animations": {"walk": 0.5}}},
        "dataFiles": [{"name": "Truck%d.plist", "range": [1, 3]}]})"));
    EXPECT_EQ(catalogue().imageSize("Key1.png"), Size(10, 20));
    // "Key3.png" also falls in the range 1 to 6 of the pattern written before it, yet its own
    // entry decides the size. "Key7.png" lies just past the range and gets the default.
    EXPECT_EQ(catalogue().imageSize("Key3.png"), Size(99, 98));
    EXPECT_EQ(catalogue().imageSize("Key7.png"), Size(64, 64));
    EXPECT_TRUE(catalogue().knowsPattern(AssetKind::Image, "Key%d.png"));
    EXPECT_EQ(catalogue().skeleton("npc_2").bounds, Rect(-5, 0, 10, 30));
    // The name counts only for the kind it is listed under, although particles use the same
    // extension.
    EXPECT_TRUE(catalogue().hasDataFile("Truck3.plist"));
    EXPECT_FALSE(catalogue().hasParticle("Truck3.plist"));
}

// A pattern entry may make at most 10,000 names, and its range ends must be ints: anything else is
// left out with a warning naming the entry, and the rest of the catalogue loads.
TEST_F(AssetCatalogueTest, PatternRangesAreBoundedAndOverflowSafe) {
    // The accepted rows touch the limits: ranges ending at the largest int or starting at the
    // smallest, and exactly 10,000 names, once from one range and once as 100 times 100. The
    // refused rows go past them: 10,001 names, a product of 1000 x 1000 x 1000, a range of 2^32
    // values whose count would wrap to 0 in 32 bits, and ends that do not fit in an int.
    const struct {
        const char* entry;
        std::size_t names; // 0: refused
    } cases[] = {
        {R"("Edge%d.png": {"size": [1, 1], "range": [2147483645, 2147483647]})", 3},
        {R"("Low%d.png": {"size": [1, 1], "range": [-2147483648, -2147483647]})", 2},
        {R"("Full%d.png": {"size": [1, 1], "range": [1, 10000]})", 10000},
        {R"("Grid%d_%d.png": {"size": [1, 1], "range": [[1, 100], [1, 100]]})", 10000},
        {R"("Over%d.png": {"size": [1, 1], "range": [1, 10001]})", 0},
        {R"("Cube%d_%d_%d.png": {"size": [1, 1], "range": [[1, 1000], [1, 1000], [1, 1000]]})", 0},
        {R"("Wide%d.png": {"size": [1, 1], "range": [-2147483648, 2147483647]})", 0},
        {R"("Far%d.png": {"size": [1, 1], "range": [1, 3000000000]})", 0},
        {R"("Below%d.png": {"size": [1, 1], "range": [-2147483649, 1]})", 0},
        {R"("Huge%d.png": {"size": [1, 1], "range": [1, 18446744073709551615]})", 0},
        // An empty range beside a long one: no names, and the long one is never spelled out.
        {R"("Cube%d_%d.png": {"size": [1, 1], "range": [[1, 981000056], [5, 1]]})", 0},
        {R"("Back%d.png": {"size": [1, 1], "range": [5, 1]})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Cleared before each load, so that the entries counted below belong to this row alone.
        Log::clear();
        const std::string entry = c.entry;
        // Cuts the text between the first two quotes: in the first row the closing quote is at
        // index 11, so 10 characters are taken from index 1, giving "Edge%d.png".
        const std::string name = entry.substr(1, entry.find('"', 1) - 1);
        ASSERT_TRUE(catalogue().loadFromString(R"({"images": {"Plain.png": [2, 2], )" + entry + "}}"));
        // The plain image written before the entry must survive whether the entry is accepted or
        // refused.
        EXPECT_EQ(catalogue().imageSize("Plain.png"), Size(2, 2));
        EXPECT_EQ(catalogue().expansions(AssetKind::Image, name).size(), c.names);
        EXPECT_EQ(catalogue().knowsPattern(AssetKind::Image, name), c.names > 0);
        const auto lines = Log::entries();
        if (c.names > 0) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, LogLevel::Warning);
            EXPECT_NE(lines[0].message.find("\"" + name + "\""), std::string::npos) << lines[0].message;
        }
    }
    // The same bounds hold for lists and skeletons.
    Log::clear();
    // The range 0 to 10000 includes both ends and so makes 10,001 names, one too many. The two
    // warnings expected below are for "s%d.mp3" and "big_%d"; the single-name range at the largest
    // int gives none.
    ASSERT_TRUE(catalogue().loadFromString(R"({
        "sounds": [{"name": "s%d.mp3", "range": [1, 20000]}, "ok.mp3"],
        "skeletons": {"npc_%d": {"range": [2147483647, 2147483647]}, "big_%d": {"range": [0, 10000]}}})"));
    EXPECT_TRUE(catalogue().hasSound("ok.mp3"));
    EXPECT_FALSE(catalogue().knowsPattern(AssetKind::Sound, "s%d.mp3"));
    EXPECT_EQ(catalogue().expansions(AssetKind::Skeleton, "npc_%d"),
              std::vector<std::string>{"npc_2147483647"});
    EXPECT_FALSE(catalogue().knowsPattern(AssetKind::Skeleton, "big_%d"));
    EXPECT_EQ(Log::entries().size(), 2u);
    Log::clear();
}

// Every boot loads the catalogue again; a text seen before is not parsed again, yet each load
// answers for its own text and says the same warnings as the first.
TEST_F(AssetCatalogueTest, LoadingTheSameTextAgainGivesTheSameEntriesAndWarnings) {
    const std::string first =
        R"({"images": {"A.png": [1, 2], "Over%d.png": {"size": [1, 1], "range": [1, 10001]}},
                                  "sounds": ["a.mp3"]})";
    const std::string second = R"({"images": {"A.png": [3, 4]}, "sounds": ["b.mp3"]})";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The two texts alternate and both define "A.png" with different sizes, so a result kept
        // from the wrong text would show at once.
        for (const std::string* text : {&first, &second, &first}) {
            Log::clear();
            // The reset comes between the loads so that the warning has to be given again by a
            // catalogue that has just been started over.
            AssetCatalogue::reset();
            ASSERT_TRUE(catalogue().loadFromString(*text));
            const bool isFirst = text == &first;
            EXPECT_EQ(catalogue().imageSize("A.png"), isFirst ? Size(1, 2) : Size(3, 4));
            EXPECT_EQ(catalogue().hasSound("a.mp3"), isFirst);
            EXPECT_EQ(catalogue().names(AssetKind::Sound),
                      std::vector<std::string>{isFirst ? "a.mp3" : "b.mp3"});
            // The one warning comes from the "Over%d.png" range, which makes 10,001 names; the
            // second text has nothing to warn about.
            EXPECT_EQ(Log::count("assets"), isFirst ? 1u : 0u);
        }
    }
    Log::clear();
}

// Objects are read in the order they are written: a skeleton's animations keep the order the
// catalogue lists them in, and of two patterns naming one image the first written wins (a key
// written twice keeps its first place and its last value).
TEST_F(AssetCatalogueTest, EntriesAreTakenInTheOrderWritten) {
    ASSERT_TRUE(catalogue().loadFromString(R"({
        "images": {"Q1%d.png": {"size": [2, 2], "range": [0, 1]}, "Q%d.png": {"size": [3, 3], "range": [10, 12]},
                   "D.png": [1, 1], "X.png": [5, 5], "D.png": [4, 4]},
        "skeletons": {"npc": {"animations": {"walk": 0.5, "idle": 1, "attack": 0.25, "Idle": 2}}}})"));
    // "Q10.png" is made by the first pattern with 0 and by the second with 10, and the first
    // written gives 2 by 2. Only the second pattern reaches "Q12.png".
    EXPECT_EQ(catalogue().imageSize("Q10.png"), Size(2, 2));
    EXPECT_EQ(catalogue().imageSize("Q11.png"), Size(2, 2));
    EXPECT_EQ(catalogue().imageSize("Q12.png"), Size(3, 3));
    EXPECT_EQ(catalogue().imageSize("D.png"), Size(4, 4));
    // This order is not alphabetical, and "idle" and "Idle" stay two animations, so sorting or
    // folding case would fail the comparison. The durations are exact in binary, which lets them
    // be compared with ==.
    const std::vector<std::pair<std::string, float>> animations = {
        {"walk", 0.5f}, {"idle", 1.0f}, {"attack", 0.25f}, {"Idle", 2.0f}};
    EXPECT_EQ(catalogue().skeleton("npc").animations, animations);
}

// A key written twice keeps its last value even when that value is of the wrong shape, and a
// section written twice lists its entries in the order first written.
TEST_F(AssetCatalogueTest, KeysWrittenTwiceKeepTheirLastValue) {
    ASSERT_TRUE(catalogue().loadFromString(R"({
        "images": {"Bad.png": [1, 1], "Good.png": [2, 2], "Bad.png": "big", "Good.png": [3, 3],
                   "P%d.png": {"size": [5, 5], "range": [1, 2], "size": [6, 6]}},
        "sounds": ["first.mp3"], "sounds": ["second.mp3"],
        "skeletons": {"npc": {"animations": {"walk": 1, "idle": 2}},
                      "npc": {"animations": {"idle": 3, "run": 4, "walk": 5}}}})"));
    // The earlier, valid size is not brought back when the last value is unusable: the image is
    // simply not known.
    EXPECT_FALSE(catalogue().knows(AssetKind::Image, "Bad.png"));
    EXPECT_EQ(catalogue().imageSize("Good.png"), Size(3, 3));
    // The rule holds inside an entry too: the second "size" replaces the first, while the "range"
    // between them still applies.
    EXPECT_EQ(catalogue().imageSize("P2.png"), Size(6, 6));
    // The second "sounds" list replaces the first; the two are not joined.
    EXPECT_FALSE(catalogue().knows(AssetKind::Sound, "first.mp3"));
    EXPECT_TRUE(catalogue().knows(AssetKind::Sound, "second.mp3"));
    // The last value's animations, each in the first place its name was written at.
    const std::vector<std::pair<std::string, float>> animations = {
        {"walk", 5.0f}, {"idle", 3.0f}, {"run", 4.0f}};
    EXPECT_EQ(catalogue().skeleton("npc").animations, animations);
}

// A section written twice takes its entries in the order first written, across both; the last
// section's values count. Both readers agree (the second text carries a "\u" escape, which only
// the plain reader takes).
TEST_F(AssetCatalogueTest, ASectionWrittenTwiceKeepsTheOrderFirstWritten) {
    for (const char* escape : {"", "\\u0041"}) {
        SCOPED_TRACE(escape[0] ? "plain reader" : "fast reader");
        const std::string text = std::string(R"({"images": {"Q1%d.png": [9, 9], "Q%d.png": [9, 9]},
            "images": {"Q%d.png": {"size": [3, 3], "range": [10, 12]},
                       "Q1%d.png": {"size": [2, 2], "range": [0, 1]}, ")") +
                                 escape + R"(.png": [1, 1]}})";
        ASSERT_TRUE(catalogue().loadFromString(text));
        // Here 2 by 2 proves both halves of the rule: 9 by 9 would mean that the first section's
        // values were used, and 3 by 3 that the second section's order was.
        EXPECT_EQ(catalogue().imageSize("Q10.png"), Size(2, 2));
        EXPECT_EQ(catalogue().imageSize("Q12.png"), Size(3, 3));
    }
}

// The fast reader leaves some texts to the plain one (numbers past 64 bits, a byte order mark,
// "\u" escapes, deep nesting); they read the same as any other.
TEST_F(AssetCatalogueTest, TextsBeyondTheFastReaderReadTheSame) {
    // 2000 arrays inside one another, placed under a key that no check asks about, ahead of the
    // images that must still be read.
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    // The text is a std::string, not a pointer, because one row is joined together from the deep
    // value above.
    const struct {
        std::string text;
        const char* image;
        Size size;
    } cases[] = {
        {R"({"images": {"Big.png": [1e30, 100000000000000000000000000000]}})", "Big.png", Size(1e30f, 1e29f)},
        {"\xEF\xBB\xBF{\"images\": {\"Bom.png\": [4, 5]}}", "Bom.png", Size(4, 5)},
        {R"({"images": {"\u00c9t\u00e9.png": [6, 7]}})", "\xC3\x89t\xC3\xA9.png", Size(6, 7)},
        {R"({"deep": )" + deep + R"(, "images": {"Deep.png": [8, 9]}})", "Deep.png", Size(8, 9)},
        {R"({"images": {"Flat.png": [2.5, 1E1]}})", "Flat.png", Size(2.5f, 10.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        ASSERT_TRUE(catalogue().loadFromString(c.text));
        EXPECT_EQ(catalogue().imageSize(c.image), c.size);
    }
    // A lone surrogate is no JSON, whichever reader sees it.
    EXPECT_FALSE(catalogue().loadFromString(R"({"images": {"\udc00.png": [1, 1]}})"));
    // The load before this one succeeded and held "Flat.png", so an empty list shows that a failed
    // load also drops the earlier entries.
    EXPECT_TRUE(catalogue().names(AssetKind::Image).empty());
}

// The looks are read when first asked for, from any thread; they are those of the section as
// written.
TEST_F(AssetCatalogueTest, LooksAreReadWhenFirstAskedFor) {
    const std::string text = R"({"images": {"A_Btn.png": [10, 10]},
        "looks": {"kinds": {"button": {"colour": [240, 150, 40]}},
                  "rules": [{"match": "*_Btn.png", "kind": "button", "caption": "Go"}]}})";
    // The second round loads a text that has been seen before, and the looks must come out the
    // same then.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        AssetCatalogue::reset();
        ASSERT_TRUE(catalogue().loadFromString(text));
        std::vector<std::thread> threads;
        // Sized before the threads start, so the elements do not move, and each thread writes only
        // its own element.
        std::vector<ImageLook> looks(4);
        // No look is asked for between the load and these threads, so all four may arrive while
        // the looks are still unread. The index is captured by value because the loop goes on
        // changing it.
        for (std::size_t i = 0; i < looks.size(); ++i)
            threads.emplace_back([&looks, i] { looks[i] = catalogue().look("A_Btn.png"); });
        // All threads are joined before the results are read, which makes their writes visible
        // here.
        for (std::thread& t : threads) t.join();
        for (const ImageLook& look : looks) {
            EXPECT_EQ(look.kind, "button");
            EXPECT_EQ(look.caption, "Go");
            // The rule gives no colour, so this value comes from the "button" kind that the rule
            // names.
            EXPECT_EQ(look.red, 240);
        }
        // No rule matches this name, so its look has no kind.
        EXPECT_EQ(catalogue().look("Other.png").kind, "");
    }
}

// The looks may live in a file of their own that the catalogue names, beside it; a name that
// would reach out of the catalogue's folder, a missing file or one that is no object leave the
// plain look and say why, once, when a look is first asked for.
TEST_F(AssetCatalogueTest, LooksInAFileBesideTheCatalogue) {
    const fs::path assets = scratch() / "data" / "assets";
    writeText(assets / "looks.json", R"({"kinds": {"button": {"colour": [240, 150, 40]}},
        "rules": [{"match": "*_Btn.png", "kind": "button", "caption": "Go"}]})");
    writeText(assets / "list.json", "[1, 2]");
    // This file does exist one folder above the catalogue, so the row naming it must be refused
    // for its path and not for want of a file.
    writeText(scratch() / "data" / "outside.json", R"({"kinds": {"button": {}}})");
    const struct {
        const char* looks;
        const char* kind;   // of "A_Btn.png"
        const char* saying; // in the one warning, or null for none
    } cases[] = {
        {"looks.json", "button", nullptr},
        {"../outside.json", "", "must be a file name in the catalogue's own folder"},
        {"", "", "must be a file name in the catalogue's own folder"},
        {"missing.json", "", "missing.json"},
        {"list.json", "", "is no JSON object"},
    };
    for (const auto& c : cases) {
        for (const char* escape : {"", "\\u0041"}) {
            SCOPED_TRACE(std::string(c.looks) + (escape[0] ? " (plain reader)" : " (fast reader)"));
            // Each pass starts over and rewrites catalogue.json before load(), so that its looks
            // are read anew and can warn anew.
            AssetCatalogue::reset();
            catalogue().setDataDirectory((scratch() / "data").string());
            writeText(assets / "catalogue.json", std::string(R"({"images": {"A_Btn.png": [10, 10], ")") +
                                                     escape + R"(.png": [1, 1]}, "looks": ")" + c.looks +
                                                     "\"}");
            ASSERT_TRUE(catalogue().load());
            // Cleared after the load and before the first look, so whatever is logged from here on
            // comes from reading the looks.
            Log::clear();
            EXPECT_EQ(catalogue().look("A_Btn.png").kind, c.kind);
            // Asking again must give the same answer without a second warning, which the count of
            // one below confirms.
            EXPECT_EQ(catalogue().look("A_Btn.png").kind, c.kind);
            const auto lines = Log::entries();
            if (!c.saying) {
                EXPECT_TRUE(lines.empty());
                EXPECT_EQ(catalogue().look("A_Btn.png").caption, "Go");
                EXPECT_EQ(catalogue().look("A_Btn.png").red, 240);
                continue;
            }
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].message.find(c.saying), std::string::npos) << lines[0].message;
            EXPECT_NE(lines[0].message.find("plain look"), std::string::npos) << lines[0].message;
        }
    }
}

// Every image of the shipped catalogue looks as its looks section, read on its own, says.
TEST_F(AssetCatalogueTest, ShippedLooksMatchTheSectionReadAlone) {
    // Reads the whole file and parses it without the catalogue, so the comparison does not depend
    // on the catalogue's own readers. Malformed JSON makes parse() throw, which fails the test.
    const auto parse = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return nlohmann::json::parse(
            std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    };
    const nlohmann::json doc = parse(catalogue().cataloguePath());
    ASSERT_TRUE(doc.contains("looks"));
    // The shipped catalogue keeps its looks in a file of their own beside it.
    ASSERT_TRUE(doc["looks"].is_string());
    // The name is resolved against the folder that holds the catalogue, not against the working
    // directory.
    const nlohmann::json section = parse(
        (fs::path(catalogue().cataloguePath()).parent_path() / doc["looks"].get<std::string>()).string());
    ASSERT_TRUE(section.is_object());
    ImageLooks alone;
    alone.load(section);
    const auto images = catalogue().names(AssetKind::Image);
    // Without any image names the loop below would pass without comparing anything.
    ASSERT_FALSE(images.empty());
    for (const std::string& image : images) {
        // Kept as named values because std::tie binds references and cannot take temporaries.
        const ImageLook a = catalogue().look(image), b = alone.lookOf(image);
        EXPECT_EQ(std::tie(a.kind, a.shape, a.caption, a.state, a.word, a.segments, a.red, a.green, a.blue),
                  std::tie(b.kind, b.shape, b.caption, b.state, b.word, b.segments, b.red, b.green, b.blue))
            << image;
    }
}

TEST_F(AssetCatalogueTest, RealFilesInTheAssetFolderTakePrecedence) {
    const fs::path folder = scratch();
    writePng(folder / "Level_Btn1.png", 7, 3);
    // Starts with the PNG signature but has no header after it, so no size can be read. The
    // catalogue has no entry for this name either, so it ends with the default size and counts as
    // missing.
    writeText(folder / "Broken.png", "\x89PNG\r\n\x1a\n not really");
    writeText(folder / "UI_Back.png", "plain text");
    // An animation's duration is the latest time found in any of its timelines: "Stap_2" has 1.25
    // in a slot and 0.5 in an event, so it lasts 1.25, and "Still" has none, so it lasts 0.
    writeText(folder / "KPW_main.json", R"({
        "skeleton": {"width": 200, "height": 300},
        "bones": [{"name": "root"}, {"name": "hip"}],
        "slots": [{"name": "button  !_a"}, {"name": "body"}],
        "animations": {
            "Still": {},
            "Stap_2": {"slots": {"body": {"color": [{"time": 1.25}]}}, "events": [{"time": 0.5}]},
            "Stap_1": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 0.75, "angle": 5}]}}}
        }})");
    writeText(folder / "titel.json", "{ broken");

    // Taken before the folder is set, so this is the catalogue's own answer to compare with
    // afterwards.
    const Size catalogued = catalogue().imageSize("UI_Back.png");
    catalogue().setAssetFolder(folder.string());
    EXPECT_EQ(catalogue().imageSize("Level_Btn1.png"), Size(7, 3));
    EXPECT_EQ(catalogue().imageSize("UI_Back.png"), catalogued); // not a PNG: the catalogue answers
    EXPECT_EQ(catalogue().imageSize("Broken.png"), Size(64, 64));
    EXPECT_TRUE(catalogue().isMissing("Broken.png"));

    const SkeletonData chef = catalogue().skeleton("KPW_main");
    // The file gives only a width and a height: the box is centred on x, from -100 to 100, and
    // stands on y = 0.
    EXPECT_EQ(chef.bounds, Rect(-100, 0, 200, 300));
    EXPECT_FLOAT_EQ(chef.duration("Stap_1"), 0.75f);
    EXPECT_FLOAT_EQ(chef.duration("Stap_2"), 1.25f);
    EXPECT_TRUE(chef.hasAnimation("Still"));
    EXPECT_EQ(chef.duration("Still"), 0.0f);
    // The shipped catalogue has a positive duration for "Stap_3", so the 0 shows that a skeleton
    // file replaces the catalogue's entry as a whole and is not merged with it.
    EXPECT_EQ(chef.duration("Stap_3"), 0.0f);
    EXPECT_EQ(chef.slots, (std::vector<std::string>{"button  !_a", "body"}));
    EXPECT_EQ(chef.bones, (std::vector<std::string>{"root", "hip"}));
    ASSERT_EQ(chef.animations.size(), 3u);
    EXPECT_EQ(chef.animations[0].first, "Still"); // in the file's order
    EXPECT_EQ(chef.animations[2].first, "Stap_1");
    // A malformed skeleton file leaves the catalogue's data in place.
    EXPECT_FALSE(catalogue().skeleton("titel").placeholder);
    // This animation can only come from the catalogue, as the broken file holds no data at all.
    EXPECT_TRUE(catalogue().skeleton("titel").hasAnimation("Stap_2"));

    // Taking the folder away brings back the catalogue's size for this image, 160 by 220, though
    // the 7 by 3 file is still on disk and was used a moment ago.
    catalogue().setAssetFolder("");
    EXPECT_EQ(catalogue().imageSize("Level_Btn1.png"), Size(160, 220));
}

} // namespace
