// The catalogue's looks: which kind, shape and caption an image without art gets.

#include "engine/assets/ImageLook.h"
#include "engine/assets/AssetCatalogue.h"

#include <gtest/gtest.h>

#include <string>

using engine::AssetCatalogue;
using engine::ImageLook;
using engine::ImageLooks;

namespace {

// The short name is the caption an image gets when no rule sets one. The part after the last
// underscore is kept and split into words before a capital or between letters and digits, so
// "T1_JuiceMixer1.png" gives "Juice Mixer 1". A run of capitals stays together up to the one that
// starts a word, as in "TB Single".
TEST(ImageLookTest, ShortNamesDropFolderExtensionPrefixesAndKitchenCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cmn_Playpop_Play.png", "Play"},
        {"T1_JuiceMixer1.png", "Juice Mixer 1"},
        {"Truck1_TableBread.png", "Table Bread"},
        {"Level_Panel_TKey.png", "T Key"},
        {"T1_TBSingle.png", "TB Single"},
        {"LS_B2_4.png", "B 2 4"},    // a number alone brings the part before it
        {"Up_T1A2.png", "T 1 A 2"},  // letters and digits apart
        {"ui/buttons/Ok.png", "Ok"}, // folders go
        {"KPW_boy_3", "boy 3"},      // skeletons have no extension
        {"Plain", "Plain"},
        {"_.png", ""},
    };
    for (const auto& [image, shown] : cases) EXPECT_EQ(ImageLooks::shortName(image), shown) << image;
}

// Rules are tried from top to bottom, so their order matters. The malformed entries (a colour
// given as text, a kind and a rule that are not objects, a rule without a match) are there on
// purpose: they must be skipped without making the load fail.
constexpr const char* kLooks = R"({
  "images": { "Wide_Btn.png": [200, 80] },
  "looks": {
    "kinds": { "button": { "colour": [240, 140, 40], "shape": "box" },
               "scenery": { "colour": [100, 200, 100], "shape": "outline" },
               "broken": { "colour": "red" }, "notAnObject": 5 },
    "rules": [
      { "match": "Cmn_Playpop_Play.png", "caption": "Play now" },
      { "match": "*_Play*.png", "kind": "button", "caption": "never this" },
      { "match": "*Btn*.png", "kind": "button" },
      { "match": "Round_Btn.png", "kind": "scenery", "shape": "round" },
      { "match": "Level_Tree?.png", "kind": "scenery", "caption": "" },
      { "match": "Wheel.png", "kind": "button", "shape": "wheel", "segments": ["a", 2, "b"] },
      { "kind": "button" }, "not a rule"
    ]
  }
})";

TEST(ImageLookTest, EachFieldComesFromTheFirstMatchingRuleThatSetsIt) {
    // The catalogue is one shared instance, so it is reset before use and again at the end to keep
    // these rules out of other tests.
    AssetCatalogue::reset();
    AssetCatalogue& assets = AssetCatalogue::instance();
    ASSERT_TRUE(assets.loadFromString(kLooks));
    // What one image should get. An empty kind means that no rule set one; such an image is
    // uncoloured and has the shape "box".
    struct Case {
        const char* image;
        const char* kind;
        const char* shape;
        const char* caption;
        bool coloured;
    };
    // For "Cmn_Playpop_Play.png" the first rule sets only the caption, and the second then adds
    // the kind, its own caption coming too late. An empty caption counts as set: "Level_Tree2.png"
    // shows nothing, while "Level_Tree12.png" matches no rule and falls back to its short name. A
    // shape that no rule sets comes from the kind.
    const Case cases[] = {
        // The caption of the specific rule, the kind of the broad one.
        {"Cmn_Playpop_Play.png", "button", "box", "Play now", true},
        {"Wide_Btn.png", "button", "box", "Btn", true},
        // The first rule's kind wins over a later one's; a later rule's shape still applies.
        {"Round_Btn.png", "button", "round", "Btn", true},
        {"Level_Tree2.png", "scenery", "outline", "", true},
        {"Level_Tree12.png", "", "box", "Tree 12", false}, // ? is one character
        {"Unlisted.png", "", "box", "Unlisted", false},
    };
    for (const Case& c : cases) {
        const ImageLook look = assets.look(c.image);
        EXPECT_EQ(look.kind, c.kind) << c.image;
        EXPECT_EQ(look.shape, c.shape) << c.image;
        EXPECT_EQ(look.caption, c.caption) << c.image;
        EXPECT_EQ(look.coloured, c.coloured) << c.image;
    }
    // The three numbers of a kind's colour are read in the order red, green, blue.
    const ImageLook button = assets.look("Wide_Btn.png");
    EXPECT_EQ(button.red, 240);
    EXPECT_EQ(button.green, 140);
    EXPECT_EQ(button.blue, 40);
    // Segments that are not texts are skipped.
    EXPECT_EQ(assets.look("Wheel.png").segments, (std::vector<std::string>{"a", "b"}));
    // Reloading without the section forgets it.
    ASSERT_TRUE(assets.loadFromString(R"({"images": {}})"));
    EXPECT_EQ(assets.look("Wide_Btn.png").kind, "");
    AssetCatalogue::reset();
}

// Runs against the real catalogue data, so a change to its rules can fail this test with the code
// untouched. A broad pattern placed too early, for example, would take over images meant for a
// later rule.
TEST(ImageLookTest, TheShippedCatalogueGivesTheScreensTheirKinds) {
    AssetCatalogue::reset();
    AssetCatalogue& assets = AssetCatalogue::instance();
    // Stops here if the data cannot be loaded, since every check below would then fail for the
    // same reason.
    ASSERT_TRUE(assets.load());
    const std::pair<const char*, const char*> cases[] = {
        {"Cmn_Playpop_Play.png", "button"}, {"Level_Tree1.png", "scenery"}, {"T1_OP_Bread1.png", "food"},
        {"Truck1_BgB.png", "background"},   {"CMN_DmySquare.png", "tap"},   {"KPW_boy_2", "customer"},
        {"CMN_PopClose.png", "button"},     {"CMN_LF_Popup.png", "popup"},  {"CMN_Spin_Wheel.png", "panel"},
    };
    for (const auto& [image, kind] : cases) EXPECT_EQ(assets.look(image).kind, kind) << image;
    EXPECT_EQ(assets.look("CMN_DmySquare.png").shape, "none");
    EXPECT_EQ(assets.look("Level_Tree1.png").shape, "outline");
    // The number of segments comes from the catalogue data, so it has to change here together with
    // the wheel.
    EXPECT_EQ(assets.look("CMN_Spin_Wheel.png").segments.size(), 8u);
    AssetCatalogue::reset();
}

} // namespace
