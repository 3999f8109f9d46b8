#include "engine/assets/ImageLook.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fnmatch.h>

namespace engine {

namespace {

template <class Json> std::string stringField(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->template get<std::string>() : std::string();
}

template <class Json> bool colourField(const Json& object, int& r, int& g, int& b) {
    auto it = object.find("colour");
    if (it == object.end() || !it->is_array() || it->size() != 3) return false;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) return false;
        c[i] = std::clamp((*it)[i].template get<int>(), 0, 255);
    }
    r = c[0], g = c[1], b = c[2];
    return true;
}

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
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

} // namespace

void ImageLooks::clear() {
    kinds_.clear();
    states_.clear();
    captions_.clear();
    rules_.clear();
}

std::string ImageLook::captionWithState() const {
    if (word.empty()) return caption;
    if (caption.empty()) return word;
    return caption + ": " + word;
}

struct ImageLooks::Reader {
    template <class Json> static void read(ImageLooks& looks, const Json& section) {
        looks.clear();
        if (!section.is_object()) return;
        if (auto it = section.find("kinds"); it != section.end() && it->is_object()) {
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                if (!entry.value().is_object()) continue;
                Kind k;
                k.name = entry.key();
                k.coloured = colourField(entry.value(), k.red, k.green, k.blue);
                k.shape = stringField(entry.value(), "shape");
                looks.kinds_.push_back(std::move(k));
            }
        }
        if (auto it = section.find("states"); it != section.end() && it->is_object()) {
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                if (!entry.value().is_object()) continue;
                State st;
                st.name = entry.key();
                st.coloured = colourField(entry.value(), st.red, st.green, st.blue);
                st.word = stringField(entry.value(), "word");
                looks.states_.push_back(std::move(st));
            }
        }
        if (auto it = section.find("captions"); it != section.end() && it->is_object()) {
            for (auto entry = it->begin(); entry != it->end(); ++entry)
                if (entry.value().is_string())
                    looks.captions_[entry.key()] = entry.value().template get<std::string>();
        }
        if (auto it = section.find("rules"); it != section.end() && it->is_array()) {
            for (const auto& entry : *it) {
                if (!entry.is_object()) continue;
                Rule r;
                r.match = stringField(entry, "match");
                if (r.match.empty()) continue;
                r.kind = stringField(entry, "kind");
                r.shape = stringField(entry, "shape");
                r.state = stringField(entry, "state");
                if (auto n = entry.find("numbered"); n != entry.end() && n->is_boolean())
                    r.numbered = n->template get<bool>();
                if (auto c = entry.find("caption"); c != entry.end() && c->is_string()) {
                    r.caption = c->template get<std::string>();
                    r.hasCaption = true;
                }
                if (auto s = entry.find("segments"); s != entry.end() && s->is_array())
                    for (const auto& segment : *s)
                        if (segment.is_string()) r.segments.push_back(segment.template get<std::string>());
                if (auto m = entry.find("marks"); m != entry.end() && m->is_array()) {
                    r.hasMarks = true;
                    for (const auto& mark : *m) {
                        if (!mark.is_object()) continue;
                        auto at = mark.find("at");
                        const std::string text = stringField(mark, "text");
                        if (text.empty() || at == mark.end() || !at->is_array() || at->size() != 2 ||
                            !(*at)[0].is_number() || !(*at)[1].is_number())
                            continue;
                        r.marks.push_back(
                            ImageMark{text, (*at)[0].template get<float>(), (*at)[1].template get<float>()});
                    }
                }
                looks.rules_.push_back(std::move(r));
            }
        }
    }
};

void ImageLooks::load(const nlohmann::ordered_json& section) {
    Reader::read(*this, section);
}

void ImageLooks::load(const nlohmann::json& section) {
    Reader::read(*this, section);
}

const ImageLooks::State* ImageLooks::state(const std::string& name) const {
    for (const State& st : states_)
        if (st.name == name) return &st;
    return nullptr;
}

const ImageLooks::Kind* ImageLooks::kind(const std::string& name) const {
    for (const Kind& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

ImageLook ImageLooks::lookOf(const std::string& image) const {
    ImageLook look;
    std::string shape;
    bool captioned = false, marked = false;
    for (const Rule& r : rules_) {
        if (fnmatch(r.match.c_str(), image.c_str(), 0) != 0) continue;
        if (look.kind.empty()) look.kind = r.kind;
        if (shape.empty()) shape = r.shape;
        if (look.state.empty()) look.state = r.state;
        look.numbered = look.numbered || r.numbered;
        if (!captioned && r.hasCaption) {
            look.caption = r.caption;
            captioned = true;
        }
        if (look.segments.empty()) look.segments = r.segments;
        if (!marked && r.hasMarks) {
            look.marks = r.marks;
            marked = true;
        }
    }
    if (const Kind* k = kind(look.kind)) {
        look.coloured = k->coloured;
        look.red = k->red, look.green = k->green, look.blue = k->blue;
        if (shape.empty()) shape = k->shape;
    }
    if (const State* st = state(look.state)) {
        if (st->coloured) {
            look.coloured = look.exact = true;
            look.red = st->red, look.green = st->green, look.blue = st->blue;
        }
        look.word = st->word;
    }
    if (!shape.empty()) look.shape = shape;
    look.named = true;
    if (auto it = captions_.find(image); it != captions_.end())
        look.caption = it->second;
    else if (!captioned)
        look.caption = shortName(image), look.named = false;
    return look;
}

std::string ImageLooks::shortName(const std::string& image) {
    std::string base = image.substr(image.find_last_of('/') + 1);
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= base.size()) {
        const std::size_t end = std::min(base.find('_', start), base.size());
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
