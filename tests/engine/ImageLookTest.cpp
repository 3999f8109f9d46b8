// The catalogue's looks: which kind, shape and caption an image without art gets.

#include "engine/assets/ImageLook.h"
#include "engine/assets/AssetCatalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

constexpr const char* kStates = R"({
  "looks": {
    "kinds": { "food": { "colour": [128, 196, 72], "shape": "round" } },
    "states": { "burnt": { "colour": [60, 40, 30], "word": "burnt" }, "low": { "colour": [220, 40, 40], "word": "" },
                "pale": { "word": "pale" }, "broken": 3 },
    "captions": { "T2_StoveTikki3.png": "Tikki", "T2_SasgPan.png": "Sausage pan", "Bad.png": 7 },
    "rules": [
      { "match": "T2_StoveTikki3.png", "state": "burnt", "caption": "never this" },
      { "match": "T2_SasgPan.png", "numbered": true },
      { "match": "Bar3.png", "state": "low", "caption": "" },
      { "match": "Pale.png", "state": "pale" },
      { "match": "Reward.png", "marks": [ { "text": "Coins", "at": [350, 45] }, { "text": "", "at": [1, 2] },
                                          { "text": "No place" }, { "text": "Bad", "at": ["a", 1] }, 5 ] },
      { "match": "Reward.png", "marks": [ { "text": "never these", "at": [0, 0] } ] },
      { "match": "T2_*.png", "kind": "food" }
    ]
  }
})";

// States give their colour (as it is) and their word; the caption table wins over every rule;
// marks are read whole or skipped; both kinds of JSON document read the same.
TEST(ImageLookTest, StatesCaptionsMarksAndNumbers) {
    for (int pass = 0; pass < 2; ++pass) {
        ImageLooks looks;
        if (pass == 0)
            looks.load(nlohmann::ordered_json::parse(kStates)["looks"]);
        else
            looks.load(nlohmann::json::parse(kStates)["looks"]);
        const ImageLook burnt = looks.lookOf("T2_StoveTikki3.png");
        EXPECT_EQ(burnt.kind, "food");
        EXPECT_EQ(burnt.shape, "round");
        EXPECT_EQ(burnt.state, "burnt");
        EXPECT_EQ(burnt.caption, "Tikki");
        EXPECT_EQ(burnt.captionWithState(), "Tikki: burnt");
        EXPECT_TRUE(burnt.coloured && burnt.exact);
        EXPECT_EQ(burnt.red, 60);
        const ImageLook bar = looks.lookOf("Bar3.png");
        EXPECT_EQ(bar.captionWithState(), ""); // the colour says it alone
        EXPECT_EQ(bar.green, 40);
        // A state without a colour keeps the kind's (here none) and gives its word.
        const ImageLook pale = looks.lookOf("Pale.png");
        EXPECT_FALSE(pale.exact);
        EXPECT_EQ(pale.captionWithState(), "Pale: pale");
        EXPECT_TRUE(looks.lookOf("T2_SasgPan.png").numbered);
        EXPECT_EQ(looks.lookOf("T2_SasgPan.png").caption, "Sausage pan");
        EXPECT_FALSE(looks.lookOf("T2_StoveTikki3.png").numbered);
        EXPECT_EQ(looks.lookOf("Bad.png").caption, "Bad"); // not a text: the short name
        const ImageLook reward = looks.lookOf("Reward.png");
        ASSERT_EQ(reward.marks.size(), 1u);
        EXPECT_EQ(reward.marks[0].text, "Coins");
        EXPECT_FLOAT_EQ(reward.marks[0].x, 350.0f);
        EXPECT_FLOAT_EQ(reward.marks[0].y, 45.0f);
    }
}

// What a first-time player reads on the kitchens: names, never file-name fragments.
TEST(ImageLookTest, TheShippedCatalogueNamesWhatThePlayerSees) {
    AssetCatalogue::reset();
    AssetCatalogue& assets = AssetCatalogue::instance();
    ASSERT_TRUE(assets.load());
    const std::pair<const char*, const char*> cases[] = {
        {"Truck1_BreadMO.png", "Bread machine"}, {"T1_TBSingle.png", ""},
        {"T1_JuiceGlass1.png", "Glass"},         {"T2_SasgPan.png", "Sausage pan"},
        {"T2_TablePlate.png", "Plate"},          {"Up_T2A4.png", "Sausage pan"},
        {"Purchase_CoinP3.png", "300 coins"},    {"Purchase_BoosterP2.png", "3 x Timer"},
        {"MltFinalVictry.png", "Result"},        {"CMN_Claim_Pop2.png", "Coins reward"},
        {"CMN_PlayPop_TIcon3.png", "Seconds"},   {"T2_StoveTikki1.png", "Tikki"},
    };
    for (const auto& [image, caption] : cases) EXPECT_EQ(assets.look(image).caption, caption) << image;
    EXPECT_EQ(assets.look("T2_StoveTikki3.png").captionWithState(), "Tikki: burnt");
    EXPECT_TRUE(assets.look("T2_SasgPan.png").numbered);
    EXPECT_EQ(assets.look("CMN_LC_PopupRew.png").marks.size(), 3u);
    // Every image that is drawn as something carries a caption the catalogue gives (or none),
    // never its file name cut short.
    std::vector<std::string> unnamed;
    for (const std::string& image : assets.names(engine::AssetKind::Image)) {
        const ImageLook look = assets.look(image);
        if (look.kind.empty() || look.shape == "none" || image.rfind("Black", 0) == 0) continue;
        if (!look.named) unnamed.push_back(image + " (" + look.caption + ")");
    }
    EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " images, the first: " << unnamed.front();
    AssetCatalogue::reset();
}

} // namespace
