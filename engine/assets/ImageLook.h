#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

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
    // "box" (a rounded box), "panel" (a square-cornered box), "round", "figure", "outline"
    // (translucent, never hiding what is behind it), "wheel" (segments), "none" (nothing drawn).
    std::string shape = "box";
    // What the placeholder says; "" for nothing.
    std::string caption;
    // A wheel's segment captions, clockwise from twelve o'clock.
    std::vector<std::string> segments;
};

// The catalogue's "looks" section: kinds with their colour and shape, and rules that give images
// (by exact name or a shell-style pattern: `*`, `?`, `[...]`) a kind, a caption, a shape or wheel
// segments. Rules are read in order and each field is taken from the first matching rule that
// sets it, so a specific rule (a caption for one image) can stand before a broad one (a kind for
// many). The shape is the rule's, else the kind's, else "box"; the caption the rule's, else the
// image's short name. An image no rule matches gets no kind.
//
//     "looks": {
//       "kinds": { "button": { "colour": [240, 150, 40], "shape": "box" }, ... },
//       "rules": [ { "match": "*Btn*.png", "kind": "button" },
//                  { "match": "Cmn_Playpop_Play.png", "caption": "Play" }, ... ]
//     }
class ImageLooks {
public:
    void clear();
    // Reads the section; entries of the wrong shape are skipped.
    void load(const nlohmann::json& section);

    ImageLook lookOf(const std::string& image) const;

    // An image name shortened to what it shows: folder, extension, prefixes and kitchen codes
    // dropped ("Cmn_Playpop_Play.png" reads "Play", "T1_JuiceMixer1.png" "Juice Mixer 1").
    static std::string shortName(const std::string& image);

private:
    struct Kind {
        std::string name;
        int red = 0, green = 0, blue = 0;
        bool coloured = false;
        std::string shape;
    };
    struct Rule {
        std::string match;
        std::string kind;
        std::string shape;
        std::string caption;
        bool hasCaption = false;
        std::vector<std::string> segments;
    };
    const Kind* kind(const std::string& name) const;

    std::vector<Kind> kinds_;
    std::vector<Rule> rules_;
};

} // namespace engine
