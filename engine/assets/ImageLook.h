#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A text a placeholder carries at a fixed place, where the real art prints a word or an icon
// beside a number ("Coins" over a coin count): `x`, `y` in the image's own units from its
// bottom-left corner.
struct ImageMark {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
};

// How an image without art is drawn: what kind of thing it is (its colour), what it says (its
// caption) and what shape stands in for it. The desktop renderer draws placeholders from it; real
// art ignores it.
struct ImageLook {
    // The kind's name from the catalogue ("button", "food", ...); "" when no rule matched.
    std::string kind;
    // Fill colour (0..255 each) and whether one was given; without one the renderer derives a
    // colour from the image's name.
    int red = 0, green = 0, blue = 0;
    bool coloured = false;
    // The colour is a state's: drawn as it is, not varied by name.
    bool exact = false;
    // "box" (a rounded box), "panel" (a square-cornered box), "round", "figure", "outline"
    // (translucent, never hiding what is behind it), "wheel" (segments), "veil" (a spotlight: dark
    // all round a clear hole), "frame" (an edge only), "none" (nothing drawn).
    std::string shape = "box";
    // What the placeholder says; "" for nothing. `named`: the catalogue gave it (the table or a
    // rule); otherwise it is the image's short name.
    std::string caption;
    bool named = false;
    // The state the image shows ("raw", "ready", "burnt", "empty", "full", ...; "" for none) and
    // the word that says it to the player ("" when the colour says it alone).
    std::string state;
    std::string word;
    // A wheel's segment captions, clockwise from twelve o'clock.
    std::vector<std::string> segments;
    // Texts at fixed places on the image.
    std::vector<ImageMark> marks;
    // Several on one screen are told apart by a number: "Sausage pan 1", "Sausage pan 2", counted
    // from the front row (lowest on the screen), then from the left.
    bool numbered = false;

    // The caption with the state's word: "Tikki: raw", or either alone.
    std::string captionWithState() const;
};

// The catalogue's "looks" section: kinds with their colour and shape, states with their colour
// and word, a table of captions by image name, and rules that give images (by exact name or a
// shell-style pattern: `*`, `?`, `[...]`) a kind, a state, a caption, a shape, marks or wheel
// segments. Rules are read in order and each field is taken from the first matching rule that
// sets it, so a specific rule (a caption for one image) can stand before a broad one (a kind for
// many). The caption is the table's, else the rule's, else the image's short name; the colour
// the state's, else the kind's; the shape the rule's, else the kind's, else "box". An image no
// rule matches gets no kind.
//
//     "looks": {
//       "kinds": { "button": { "colour": [240, 150, 40], "shape": "box" }, ... },
//       "states": { "burnt": { "colour": [60, 40, 34], "word": "burnt" }, ... },
//       "captions": { "T2_SasgPan.png": "Sausage pan", ... },
//       "rules": [ { "match": "*Btn*.png", "kind": "button" },
//                  { "match": "T2_StoveTikki3.png", "state": "burnt" },
//                  { "match": "T2_SasgPan.png", "numbered": true },
//                  { "match": "CMN_LC_PopupRew.png",
//                    "marks": [ { "text": "Diamonds", "at": [60, 60] } ] }, ... ]
//     }
class ImageLooks {
public:
    void clear();
    // Reads the section; entries of the wrong shape are skipped.
    void load(const nlohmann::ordered_json& section);
    void load(const nlohmann::json& section);

    ImageLook lookOf(const std::string& image) const;

    // An image name shortened to what it shows: folder, extension, prefixes and kitchen codes
    // dropped ("Cmn_Playpop_Play.png" reads "Play", "T1_JuiceMixer1.png" "Juice Mixer 1").
    static std::string shortName(const std::string& image);

    // Implementation: one reader for both JSON flavours.
    struct Reader;

private:
    friend struct Reader;
    struct Kind {
        std::string name;
        int red = 0, green = 0, blue = 0;
        bool coloured = false;
        std::string shape;
    };
    struct State {
        std::string name;
        int red = 0, green = 0, blue = 0;
        bool coloured = false;
        std::string word;
    };
    struct Rule {
        std::string match;
        std::string kind;
        std::string shape;
        std::string state;
        std::string caption;
        bool hasCaption = false;
        std::vector<std::string> segments;
        std::vector<ImageMark> marks;
        bool hasMarks = false;
        bool numbered = false;
    };
    const Kind* kind(const std::string& name) const;
    const State* state(const std::string& name) const;

    std::vector<Kind> kinds_;
    std::vector<State> states_;
    std::unordered_map<std::string, std::string> captions_;
    std::vector<Rule> rules_;
};

} // namespace engine
