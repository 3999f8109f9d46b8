/*
 * Turns a JSON section of kinds and rules into the look of an image, chosen by the image's name.
 * The section is read into two lists, replacing what they held, and later queries only read those
 * lists. A query walks the rules in order, filling each field still unset from the rules that
 * match, then takes colour and possibly shape from the kind it ended up with. When no matching
 * rule gives a caption, one is built from the file name by cutting it at underscores and spacing
 * out the words.
 */
#include "engine/assets/ImageLook.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fnmatch.h>

namespace engine {

namespace {

using json = nlohmann::json;

// A missing key and a value that is not a string both give "", which the rule matching treats as
// "not set".
std::string stringField(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Writes the outputs only once all three elements have proved to be numbers, so on false the
// caller's values stay as they were. Elements are clamped: [300, -5, 40] gives 255, 0, 40.
bool colourField(const json& object, int& r, int& g, int& b) {
    auto it = object.find("colour");
    if (it == object.end() || !it->is_array() || it->size() != 3) return false;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) return false;
        c[i] = std::clamp((*it)[i].get<int>(), 0, 255);
    }
    r = c[0], g = c[1], b = c[2];
    return true;
}

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
bool isUpper(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}
bool isLower(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// "JuiceMixer1" -> "Juice Mixer 1", "TBSingle" -> "TB Single".
std::string spaceWords(const std::string& word) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (i > 0) {
            const char p = word[i - 1];
            const bool next = i + 1 < word.size();
            // The last case splits a run of capitals before its final one when a lowercase letter
            // follows: in "TBSingle" the break falls before "S", not before "B".
            const bool boundary = (isLower(p) && isUpper(c)) || (isLetter(p) && isDigit(c)) ||
                                  (isDigit(p) && isLetter(c)) ||
                                  (isUpper(p) && isUpper(c) && next && isLower(word[i + 1]));
            if (boundary) out += ' ';
        }
        out += c;
    }
    return out;
}

bool allDigits(const std::string& s) {
    // all_of is true for an empty range, hence the separate test for an empty string.
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

} // namespace

void ImageLooks::clear() {
    kinds_.clear();
    rules_.clear();
}

void ImageLooks::load(const json& section) {
    clear();
    if (!section.is_object()) return;
    if (auto it = section.find("kinds"); it != section.end() && it->is_object()) {
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            if (!entry.value().is_object()) continue;
            Kind k;
            k.name = entry.key();
            k.coloured = colourField(entry.value(), k.red, k.green, k.blue);
            k.shape = stringField(entry.value(), "shape");
            kinds_.push_back(std::move(k));
        }
    }
    if (auto it = section.find("rules"); it != section.end() && it->is_array()) {
        for (const json& entry : *it) {
            if (!entry.is_object()) continue;
            Rule r;
            r.match = stringField(entry, "match");
            // A rule without a pattern is dropped.
            if (r.match.empty()) continue;
            r.kind = stringField(entry, "kind");
            r.shape = stringField(entry, "shape");
            if (auto c = entry.find("caption"); c != entry.end() && c->is_string()) {
                r.caption = c->get<std::string>();
                // Kept apart from the text so that an explicit "" counts as a caption and
                // suppresses the short name.
                r.hasCaption = true;
            }
            if (auto s = entry.find("segments"); s != entry.end() && s->is_array())
                for (const json& segment : *s)
                    if (segment.is_string()) r.segments.push_back(segment.get<std::string>());
            rules_.push_back(std::move(r));
        }
    }
}

const ImageLooks::Kind* ImageLooks::kind(const std::string& name) const {
    for (const Kind& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

ImageLook ImageLooks::lookOf(const std::string& image) const {
    ImageLook look;
    std::string shape;
    bool captioned = false;
    for (const Rule& r : rules_) {
        // With no flags, `*` and `?` also match '/', so "*Btn.png" matches "ui/PlayBtn.png".
        if (fnmatch(r.match.c_str(), image.c_str(), 0) != 0) continue;
        // An empty kind, shape or segment list leaves the field open for a later matching rule.
        if (look.kind.empty()) look.kind = r.kind;
        if (shape.empty()) shape = r.shape;
        if (!captioned && r.hasCaption) {
            look.caption = r.caption;
            captioned = true;
        }
        if (look.segments.empty()) look.segments = r.segments;
    }
    // A kind name that is not listed stays in the result, but brings no colour or shape.
    if (const Kind* k = kind(look.kind)) {
        look.coloured = k->coloured;
        look.red = k->red, look.green = k->green, look.blue = k->blue;
        if (shape.empty()) shape = k->shape;
    }
    if (!shape.empty()) look.shape = shape;
    if (!captioned) look.caption = shortName(image);
    return look;
}

std::string ImageLooks::shortName(const std::string& image) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string base = image.substr(image.find_last_of('/') + 1);
    // A dot in first place is not taken as the start of an extension, so ".png" does not become
    // empty.
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= base.size()) {
        const std::size_t end = std::min(base.find('_', start), base.size());
        // Leading, trailing or doubled underscores give empty pieces, which are skipped.
        if (end > start) parts.push_back(base.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return std::string();
    // The last part says what the image is; a number or a code of two letters alone says little,
    // so the part before it comes along ("B2_4" reads "B 2 4").
    std::string shown = parts.back();
    if (parts.size() > 1 && (allDigits(shown) || shown.size() <= 2))
        shown = parts[parts.size() - 2] + " " + shown;
    return spaceWords(shown);
}

} // namespace engine
