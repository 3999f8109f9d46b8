#include "engine/assets/AssetCatalogue.h"

#include "engine/services/FileIo.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>
#include <png.h>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#ifndef GALLEY_SOURCE_DIR
// Used when the build does not define the source directory: data is then looked for in ./data,
// relative to the working directory.
#define GALLEY_SOURCE_DIR "."
#endif

namespace engine {

// Documents are parsed as plain JSON (objects are sorted maps, so a lookup is not a walk through
// every key); where the order the keys were written in matters, it is noted while parsing (see
// KeyOrder).
using json = nlohmann::json;

namespace {
constexpr const char* kTag = "assets";

// Parses a JSON text and notes, for the objects at the given paths, the order their keys were
// written in ("*" in a path stands for any key). A key written twice keeps its first place (its
// last value, as the parser keeps it). The document is built by the library's own builder; the
// notes are taken on the way, from the parser's events.
class KeyOrder {
public:
    explicit KeyOrder(std::vector<std::vector<std::string>> patterns) : patterns_(std::move(patterns)) {
        for (const std::vector<std::string>& pattern : patterns_)
            longest_ = std::max(longest_, pattern.size());
    }

    // The document; discarded when the text is no JSON.
    json parse(std::string_view text) {
        json doc;
        Events events(*this, doc);
        if (!json::sax_parse(text, &events, json::input_format_t::json, true) || events.failed)
            return json(json::value_t::discarded);
        return doc;
    }

    // The keys of the object at `path` in the order written; empty when none were noted there.
    const std::vector<std::string>& of(const std::vector<std::string>& path) const {
        static const std::vector<std::string> none;
        auto it = orders_.find(joined(path));
        return it == orders_.end() ? none : it->second;
    }

private:
    struct Frame {
        bool array = false;
        std::string key;                           // the last key read in this object
        std::vector<std::string>* order = nullptr; // where its keys go, when noted
    };

    // The parser's events: each goes to the document's builder; objects, arrays and keys are noted.
    struct Events {
        using Builder = nlohmann::detail::json_sax_dom_parser<json>;
        Events(KeyOrder& order, json& doc) : order(order), builder(doc, false) {}

        bool null() { return builder.null(); }
        bool boolean(bool value) { return builder.boolean(value); }
        bool number_integer(json::number_integer_t value) { return builder.number_integer(value); }
        bool number_unsigned(json::number_unsigned_t value) { return builder.number_unsigned(value); }
        bool number_float(json::number_float_t value, const json::string_t& text) {
            return builder.number_float(value, text);
        }
        bool string(json::string_t& value) { return builder.string(value); }
        bool binary(json::binary_t& value) { return builder.binary(value); }
        bool start_object(std::size_t size) {
            order.startObject();
            return builder.start_object(size);
        }
        bool end_object() {
            order.endObject();
            return builder.end_object();
        }
        bool start_array(std::size_t size) {
            order.frames_.push_back(Frame{true, {}, nullptr});
            return builder.start_array(size);
        }
        bool end_array() {
            if (!order.frames_.empty()) order.frames_.pop_back();
            return builder.end_array();
        }
        bool key(json::string_t& key) {
            order.key(key);
            return builder.key(key);
        }
        bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
            failed = true;
            return builder.parse_error(at, token, e);
        }

        KeyOrder& order;
        Builder builder;
        bool failed = false;
    };

    static std::string joined(const std::vector<std::string>& path) {
        std::string out;
        for (const std::string& key : path) out.append(key).push_back('\0');
        return out;
    }

    void startObject() {
        Frame frame;
        // The keys that lead to this object (none through an array), when a pattern is that long.
        if (frames_.size() <= longest_ &&
            std::none_of(frames_.begin(), frames_.end(), [](const Frame& f) { return f.array; })) {
            std::vector<std::string> path;
            path.reserve(frames_.size());
            for (const Frame& f : frames_) path.push_back(f.key);
            if (matches(path)) frame.order = &orders_[joined(path)];
        }
        frames_.push_back(std::move(frame));
    }

    void key(const std::string& key) {
        if (frames_.empty()) return;
        Frame& frame = frames_.back();
        frame.key = key;
        if (frame.order) frame.order->push_back(key);
    }

    void endObject() {
        if (frames_.empty()) return;
        if (std::vector<std::string>* order = frames_.back().order) dropRepeats(*order);
        frames_.pop_back();
    }

    bool matches(const std::vector<std::string>& path) const {
        for (const std::vector<std::string>& pattern : patterns_) {
            if (pattern.size() != path.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < path.size() && same; ++i)
                same = pattern[i] == "*" || pattern[i] == path[i];
            if (same) return true;
        }
        return false;
    }

    // A key written twice keeps its first place.
    static void dropRepeats(std::vector<std::string>& keys) {
        if (keys.size() < 2) return;
        std::unordered_set<std::string_view> seen;
        std::vector<std::string> once;
        bool repeated = false;
        for (const std::string& key : keys) repeated = !seen.insert(key).second || repeated;
        if (!repeated) return;
        seen.clear();
        once.reserve(keys.size());
        for (const std::string& key : keys)
            if (seen.insert(key).second) once.push_back(key);
        keys = std::move(once);
    }

    std::vector<std::vector<std::string>> patterns_;
    std::size_t longest_ = 0;
    std::vector<Frame> frames_;
    std::unordered_map<std::string, std::vector<std::string>> orders_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// SkeletonData

bool SkeletonData::hasAnimation(const std::string& name) const {
    // A placeholder stands in for a skeleton nobody could find, so it accepts whatever animation
    // name it is asked for.
    if (placeholder) return true;
    return std::any_of(animations.begin(), animations.end(), [&](const auto& a) { return a.first == name; });
}

// A placeholder gives the default duration for every name. A real skeleton gives 0 for an
// animation it lacks, so 0 can mean either an unknown name or an animation with no keys after time
// 0.
float SkeletonData::duration(const std::string& name) const {
    if (placeholder) return AssetCatalogue::kDefaultAnimationDuration;
    for (const auto& [animation, seconds] : animations)
        if (animation == name) return seconds;
    return 0.0f;
}

// Unlike hasAnimation this makes no exception for placeholders: the one built by skeleton() has no
// slots, so the answer there is false.
bool SkeletonData::hasSlot(const std::string& name) const {
    return std::find(slots.begin(), slots.end(), name) != slots.end();
}

// ---------------------------------------------------------------------------------------------
// Parsing helpers

namespace {

float toFloat(const json& value, float fallback = 0.0f) {
    if (value.is_number()) return value.get<float>();
    return fallback;
}

// A catalogue is read through one of two views of a parsed document with the same questions: the
// fast reader's (simdjson) and the plain one's (nlohmann), which takes the texts the fast one
// refuses (numbers beyond 64 bits or a double, nesting past its depth, a byte order mark, escapes).
// An object's `member` is the last value written under the key, as a key written twice keeps it.

// A value of the plain reader's document.
class PlainNode {
public:
    PlainNode() = default;
    explicit PlainNode(const json& value) : value_(&value) {}
    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool isString() const { return value_->is_string(); }
    bool isNumber() const { return value_->is_number(); }
    bool isInteger() const { return value_->is_number_integer(); }
    bool isUnsigned() const { return value_->is_number_unsigned(); }
    float number() const { return value_->get<float>(); }
    std::int64_t integer() const { return value_->get<std::int64_t>(); }
    std::uint64_t unsignedInteger() const { return value_->get<std::uint64_t>(); }
    std::string string() const { return value_->get<std::string>(); }
    std::size_t size() const { return value_->size(); }
    std::optional<PlainNode> member(std::string_view key) const {
        if (!value_->is_object()) return std::nullopt;
        const auto it = value_->find(std::string(key));
        if (it == value_->end()) return std::nullopt;
        return PlainNode(*it);
    }
    template <class F> void elements(F&& f) const {
        for (const json& element : *value_) f(PlainNode(element));
    }
    // The members under the given keys, in that order (keys the object lacks are passed over, and
    // so is a key listed again).
    template <class Keys, class F> void members(const Keys& keys, F&& f) const {
        for (const auto& key : keys)
            if (auto value = member(key)) f(key, *value);
    }
    // The object holds each key once: its fields are its members.
    template <class Keys, class F> void fields(const Keys& keys, F&& f) const { members(keys, f); }

private:
    const json* value_ = nullptr;
};

// A value of the fast reader's document.
class FastNode {
public:
    FastNode() = default;
    explicit FastNode(simdjson::dom::element value) : value_(value) {}
    bool isObject() const { return value_.is_object(); }
    bool isArray() const { return value_.is_array(); }
    bool isString() const { return value_.is_string(); }
    bool isNumber() const { return value_.is_number(); }
    bool isInteger() const { return value_.is_int64() || value_.is_uint64(); }
    bool isUnsigned() const { return value_.type() == simdjson::dom::element_type::UINT64; }
    // As the plain reader converts: from the number as it was read, integer or double.
    float number() const {
        switch (value_.type()) {
        case simdjson::dom::element_type::INT64:
            return static_cast<float>(value_.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return static_cast<float>(value_.get_uint64().value_unsafe());
        default:
            return static_cast<float>(value_.get_double().value_unsafe());
        }
    }
    std::int64_t integer() const { return value_.get_int64().value_unsafe(); }
    std::uint64_t unsignedInteger() const { return value_.get_uint64().value_unsafe(); }
    std::string string() const { return std::string(value_.get_string().value_unsafe()); }
    std::size_t size() const {
        simdjson::dom::array array;
        if (value_.get_array().get(array) == simdjson::SUCCESS) return array.size();
        simdjson::dom::object object;
        if (value_.get_object().get(object) == simdjson::SUCCESS) return object.size();
        return 0;
    }
    std::optional<FastNode> member(std::string_view key) const {
        simdjson::dom::object object;
        if (value_.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
        std::optional<FastNode> found;
        for (const simdjson::dom::key_value_pair field : object)
            if (field.key == key) found = FastNode(field.value);
        return found;
    }
    template <class F> void elements(F&& f) const {
        simdjson::dom::array array;
        if (value_.get_array().get(array) != simdjson::SUCCESS) return;
        for (const simdjson::dom::element element : array) f(FastNode(element));
    }
    // The members in the order written; a key written twice is taken at its first place with its
    // last value (as the plain reader takes it).
    // With a list of keys (see FastOrders), the members under them, in that order, each once.
    template <class F> void members(const std::vector<std::string_view>* keys, F&& f) const {
        simdjson::dom::object object;
        if (value_.get_object().get(object) != simdjson::SUCCESS) return;
        if (keys) {
            std::unordered_map<std::string_view, simdjson::dom::element> last;
            last.reserve(object.size());
            for (const simdjson::dom::key_value_pair field : object)
                last.insert_or_assign(field.key, field.value);
            // A key listed twice is taken at its first place only.
            for (const std::string_view key : *keys) {
                if (auto it = last.find(key); it != last.end()) {
                    f(key, FastNode(it->second));
                    last.erase(it);
                }
            }
            return;
        }
        struct Field {
            std::string_view key;
            simdjson::dom::element value;
            bool again = false;
        };
        std::vector<Field> fields;
        fields.reserve(object.size());
        for (const simdjson::dom::key_value_pair field : object) fields.push_back({field.key, field.value});
        // Open addressing over the fields' places (0 is a free slot, else the first place + 1).
        const std::size_t mask = std::bit_ceil(fields.size() * 2 + 1) - 1;
        std::vector<std::uint32_t> slots(mask + 1, 0);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::size_t slot = std::hash<std::string_view>{}(fields[i].key) & mask;
            while (slots[slot] != 0 && fields[slots[slot] - 1].key != fields[i].key) slot = (slot + 1) & mask;
            if (slots[slot] == 0) {
                slots[slot] = static_cast<std::uint32_t>(i + 1);
            } else {
                fields[slots[slot] - 1].value = fields[i].value;
                fields[i].again = true;
            }
        }
        for (const Field& field : fields)
            if (!field.again) f(field.key, FastNode(field.value));
    }
    // Every field in the order written, a key written twice at each place it is written (with a
    // list of keys, as members()).
    template <class F> void fields(const std::vector<std::string_view>* keys, F&& f) const {
        if (keys) return members(keys, f);
        simdjson::dom::object object;
        if (value_.get_object().get(object) != simdjson::SUCCESS) return;
        for (const simdjson::dom::key_value_pair field : object) f(field.key, FastNode(field.value));
    }
    simdjson::dom::element element() const { return value_; }

private:
    simdjson::dom::element value_;
};

template <class Node> float toFloat(const Node& value, float fallback = 0.0f) {
    return value.isNumber() ? value.number() : fallback;
}

// The elements of an array known to hold N.
template <std::size_t N, class Node> std::array<Node, N> elementsOf(const Node& array) {
    std::array<Node, N> out;
    std::size_t i = 0;
    array.elements([&](const Node& n) {
        if (i < N) out[i++] = n;
    });
    return out;
}

template <class Node> std::optional<Size> parseSize(const Node& value) {
    if (!value.isArray() || value.size() != 2) return std::nullopt;
    const auto v = elementsOf<2>(value);
    if (!v[0].isNumber() || !v[1].isNumber()) return std::nullopt;
    const float w = v[0].number(), h = v[1].number();
    if (w < 0.0f || h < 0.0f) return std::nullopt;
    return Size{w, h};
}

template <class Node> std::optional<Rect> parseRect(const Node& value) {
    if (!value.isArray() || value.size() != 4) return std::nullopt;
    const auto v = elementsOf<4>(value);
    for (const Node& n : v)
        if (!n.isNumber()) return std::nullopt;
    const float w = v[2].number(), h = v[3].number();
    if (w < 0.0f || h < 0.0f) return std::nullopt;
    return Rect{v[0].number(), v[1].number(), w, h};
}

// "range": [a, b] (one "%d") or [[a, b], [c, d]] (one range per "%d"). Ends outside the integer
// range are refused (nothing).
template <class Node> std::optional<std::vector<std::pair<int, int>>> parseRanges(const Node& value) {
    std::vector<std::pair<int, int>> ranges;
    bool outOfRange = false;
    auto one = [&outOfRange](const Node& r) -> std::optional<std::pair<int, int>> {
        if (!r.isArray() || r.size() != 2) return std::nullopt;
        const auto ends = elementsOf<2>(r);
        if (!ends[0].isInteger() || !ends[1].isInteger()) return std::nullopt;
        const auto fits = [](const Node& n) {
            if (n.isUnsigned()) return n.unsignedInteger() <= std::numeric_limits<int>::max();
            const std::int64_t v = n.integer();
            return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        };
        if (!fits(ends[0]) || !fits(ends[1])) {
            outOfRange = true;
            return std::nullopt;
        }
        const auto value = [](const Node& n) {
            return static_cast<int>(n.isUnsigned() ? static_cast<std::int64_t>(n.unsignedInteger())
                                                   : n.integer());
        };
        return std::pair<int, int>{value(ends[0]), value(ends[1])};
    };
    if (auto single = one(value)) {
        ranges.push_back(*single);
    } else if (value.isArray() && !outOfRange) {
        value.elements([&](const Node& r) {
            if (auto each = one(r)) ranges.push_back(*each);
        });
    }
    if (outOfRange) return std::nullopt;
    return ranges;
}

// How many names the ranges expand to, counted up to just past the limit.
std::int64_t expansionCount(const std::vector<std::pair<int, int>>& ranges) {
    std::int64_t count = 1;
    for (const auto& [from, to] : ranges) {
        // Both ends are included, so [1, 3] counts 3, and with [5, 6] after it the total is 3 * 2
        // = 6. A range that runs backwards counts 0. The subtraction is done in 64 bits because
        // the full int range has more values than an int can hold.
        const std::int64_t span = from > to ? 0 : static_cast<std::int64_t>(to) - from + 1;
        // Capping after each range stops the product from growing with the number of ranges; one
        // past the limit is enough for the caller to see that it was exceeded.
        count = std::min<std::int64_t>(count * span, AssetCatalogue::kMaxPatternNames + 1);
    }
    return count;
}

// The names of a pattern entry, or nothing (with a warning naming it) when its ranges are refused.
template <class Node>
std::optional<std::vector<std::string>> expandEntry(const std::string& name, const std::optional<Node>& range,
                                                    std::vector<std::string>& warnings) {
    std::vector<std::pair<int, int>> ranges;
    if (range) {
        auto parsed = parseRanges(*range);
        if (!parsed) {
            warnings.push_back("catalogue entry \"" + name +
                               "\": a range ends outside -2147483648..2147483647; left out");
            return std::nullopt;
        }
        ranges = std::move(*parsed);
    }
    const std::int64_t count = expansionCount(ranges);
    if (count > AssetCatalogue::kMaxPatternNames) {
        warnings.push_back("catalogue entry \"" + name + "\": its ranges make more than " +
                           std::to_string(AssetCatalogue::kMaxPatternNames) + " names; left out");
        return std::nullopt;
    }
    if (count == 0) {
        warnings.push_back("catalogue entry \"" + name +
                           "\": a range starts past its end, so it makes no names; left out");
        return std::nullopt;
    }
    return AssetCatalogue::expandPattern(name, ranges);
}

bool isPattern(std::string_view name) {
    return name.find("%d") != std::string_view::npos;
}

// Largest "time" value anywhere inside an animation's timelines.
float maxKeyTime(const json& node) {
    float best = 0.0f;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "time" && it.value().is_number())
                best = std::max(best, it.value().get<float>());
            else
                best = std::max(best, maxKeyTime(it.value()));
        }
    } else if (node.is_array()) {
        for (const auto& element : node) best = std::max(best, maxKeyTime(element));
    }
    return best;
}

std::optional<std::string> readFile(const std::string& path) {
    std::string text;
    // The fast reader reads a block past the end: the spare bytes spare it a padded copy.
    if (!fileio::readFile(path, text, nullptr, simdjson::SIMDJSON_PADDING)) return std::nullopt;
    return text;
}

// A bad file is an ordinary outcome here: report nothing, jump back to readPngHeader.
void pngQuietError(png_structp png, png_const_charp) {
    // libpng requires an error handler not to return, so control goes to the setjmp point in
    // readPngHeader.
    png_longjmp(png, 1);
}
// Installed so that libpng does not print its warnings to stderr.
void pngQuietWarning(png_structp, png_const_charp) {}

// libpng reports errors through longjmp; keep this function free of objects with destructors.
bool readPngHeader(std::FILE* file, png_uint_32* width, png_uint_32* height) {
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature) return false;
    if (png_sig_cmp(signature, 0, sizeof signature) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngQuietError, pngQuietWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // The first pass returns 0 and goes on; an error in the calls below comes back here with a
    // nonzero value. It must be set before those calls, or the error handler would have nowhere
    // valid to jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // The eight signature bytes are already consumed, and libpng has to be told or it would look
    // for them again at the current position.
    png_set_sig_bytes(png, sizeof signature);
    // Reads the chunks ahead of the image data, which include the dimensions; no pixels are
    // decoded.
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Static helpers

std::vector<std::string> AssetCatalogue::expandPattern(const std::string& pattern,
                                                       const std::vector<std::pair<int, int>>& ranges) {
    // A range whose start is past its end makes no names: nothing is built for the others either
    // (a long range beside an empty one would otherwise be spelled out whole).
    for (const auto& [from, to] : ranges)
        if (from > to) return {};
    // The literal pieces around each "%d"; the first ranges fill the first "%d"s, the others stay.
    std::vector<std::string_view> pieces;
    const std::string_view whole = pattern;
    for (std::size_t pos = 0;;) {
        const std::size_t hit = whole.find("%d", pos);
        pieces.push_back(
            whole.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos));
        if (hit == std::string_view::npos) break;
        pos = hit + 2;
    }
    const std::size_t slots = pieces.size() - 1;
    const std::size_t filled = std::min(slots, ranges.size());
    if (slots == 0) return {pattern};
    if (filled == 0) return {};
    std::size_t count = 1;
    for (std::size_t i = 0; i < filled; ++i)
        count *= static_cast<std::size_t>(static_cast<std::int64_t>(ranges[i].second) - ranges[i].first + 1);
    std::vector<std::string> out;
    out.reserve(count);
    // Counted in 64 bits: a range may end at the largest int. The last range turns fastest.
    std::vector<std::int64_t> number(filled);
    for (std::size_t i = 0; i < filled; ++i) number[i] = ranges[i].first;
    std::string name;
    for (;;) {
        name.clear();
        for (std::size_t i = 0; i < slots; ++i) {
            name += pieces[i];
            if (i < filled) {
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, number[i]).ptr;
                name.append(digits, end);
            } else {
                name += "%d";
            }
        }
        name += pieces[slots];
        out.push_back(name);
        std::size_t turning = filled;
        while (turning > 0 && number[turning - 1] == ranges[turning - 1].second) --turning;
        if (turning == 0) break;
        ++number[turning - 1];
        for (std::size_t i = turning; i < filled; ++i) number[i] = ranges[i].first;
    }
    return out;
}

std::optional<Size> AssetCatalogue::readPngSize(const std::string& path) {
    // The file is owned here and not in readPngHeader, because a longjmp must not skip over a
    // destructor.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    png_uint_32 width = 0, height = 0;
    if (!readPngHeader(file.get(), &width, &height)) return std::nullopt;
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

std::optional<SkeletonData> AssetCatalogue::parseSkeletonJson(std::string_view text) {
    // The animations in the order the file lists them.
    KeyOrder order({{"animations"}});
    const json doc = order.parse(text);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    SkeletonData data;
    data.bounds = kDefaultSkeletonBounds;
    if (auto it = doc.find("skeleton"); it != doc.end() && it->is_object()) {
        const json& info = *it;
        if (info.contains("width") && info.contains("height") && info["width"].is_number() &&
            info["height"].is_number()) {
            const float w = std::max(0.0f, info["width"].get<float>());
            const float h = std::max(0.0f, info["height"].get<float>());
            const float x = info.contains("x") ? toFloat(info["x"], -w / 2) : -w / 2;
            const float y = info.contains("y") ? toFloat(info["y"]) : 0.0f;
            data.bounds = Rect{x, y, w, h};
        }
    }
    if (auto it = doc.find("bones"); it != doc.end() && it->is_array())
        for (const auto& bone : *it)
            if (bone.is_object() && bone.contains("name") && bone["name"].is_string())
                data.bones.push_back(bone["name"].get<std::string>());
    if (auto it = doc.find("slots"); it != doc.end() && it->is_array())
        for (const auto& slot : *it)
            if (slot.is_object() && slot.contains("name") && slot["name"].is_string())
                data.slots.push_back(slot["name"].get<std::string>());
    if (auto it = doc.find("animations"); it != doc.end() && it->is_object())
        for (const std::string& name : order.of({"animations"}))
            if (auto a = it->find(name); a != it->end()) data.animations.emplace_back(name, maxKeyTime(*a));
    return data;
}

// ---------------------------------------------------------------------------------------------
// Instance

AssetCatalogue::AssetCatalogue() : dataDirectory_(GALLEY_SOURCE_DIR "/data"), entries_(noEntries()) {}

// Created on first use.
AssetCatalogue& AssetCatalogue::instance() {
    static AssetCatalogue catalogue;
    return catalogue;
}

// Assigns over the one instance, so references to it stay valid while its directory, folder,
// caches and missing names return to their initial state. The parsed texts kept by sharedEntries
// are static and survive.
void AssetCatalogue::reset() {
    instance() = AssetCatalogue();
}

void AssetCatalogue::setDataDirectory(const std::string& directory) {
    dataDirectory_ = directory;
    clearEntries();
    // Lets the next query load from the new directory.
    attempted_ = false;
}

std::string AssetCatalogue::cataloguePath() const {
    return dataDirectory_ + "/assets/catalogue.json";
}

// An empty folder turns real files off. The caches are keyed by name without the folder, so they
// must be emptied here; setting the same folder again also makes changed files visible.
void AssetCatalogue::setAssetFolder(const std::string& folder) {
    assetFolder_ = folder;
    folderImages_.clear();
    folderSkeletons_.clear();
}

void AssetCatalogue::clearEntries() {
    entries_ = noEntries();
}

// One shared empty object, so entries_ can be dereferenced without a null check even before
// loading or after a failed read.
const std::shared_ptr<const AssetCatalogue::Entries>& AssetCatalogue::noEntries() {
    static const std::shared_ptr<const Entries> none = std::make_shared<const Entries>();
    return none;
}

bool AssetCatalogue::load() {
    attempted_ = true;
    std::optional<std::string> text = readFile(cataloguePath());
    if (!text) {
        clearEntries();
        return false;
    }
    return adopt(sharedEntries(std::move(*text), fileio::folderOf(cataloguePath())));
}

bool AssetCatalogue::loadFromString(std::string_view text) {
    attempted_ = true;
    return adopt(sharedEntries(std::string(text), fileio::folderOf(cataloguePath())));
}

bool AssetCatalogue::adopt(std::shared_ptr<const Entries> entries) {
    entries_ = std::move(entries);
    // The warnings travel with the entries, so they are logged on each load, even when the text
    // was parsed earlier.
    for (const std::string& warning : entries_->warnings) Log::warning(kTag, warning);
    return entries_->ok;
}

// Every boot loads the same catalogue again: the last few texts are kept with what they parsed to.
std::shared_ptr<const AssetCatalogue::Entries> AssetCatalogue::sharedEntries(std::string text,
                                                                             std::string folder) {
    constexpr std::size_t kKept = 4;
    static std::mutex mutex;
    // The most recently used first. Never destroyed: the process's end need not take apart what
    // it parsed.
    static std::vector<std::shared_ptr<const Entries>>& kept =
        *new std::vector<std::shared_ptr<const Entries>>;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if ((*it)->text != text || (*it)->folder != folder) continue;
        std::rotate(kept.begin(), it, it + 1);
        return kept.front();
    }
    std::shared_ptr<const Entries> entries = parseEntries(std::move(text), std::move(folder));
    if (kept.size() == kKept) kept.pop_back();
    kept.insert(kept.begin(), entries);
    return entries;
}

namespace {

// The order the plain reader noted the keys of the ordered objects in.
struct PlainOrders {
    const KeyOrder& order;
    const std::vector<std::string>& images() const { return order.of({"images"}); }
    const std::vector<std::string>& skeletons() const { return order.of({"skeletons"}); }
    const std::vector<std::string>& animations(std::string_view skeleton) const {
        return order.of({"skeletons", std::string(skeleton), "animations"});
    }
};

// The orders the plain reader takes the ordered objects' keys in: the keys of every object at the
// path, in the order written (as KeyOrder notes them, a section written twice included). When no
// section, skeleton or animation list is written twice, each is its object's own order, which
// FastNode::members follows without a list (null).
class FastOrders {
public:
    using Keys = const std::vector<std::string_view>*;

    explicit FastOrders(simdjson::dom::object root) {
        if (!writtenTwice(root)) return;
        listed_ = true;
        for (const simdjson::dom::key_value_pair section : root) {
            simdjson::dom::object object;
            if (section.value.get_object().get(object) != simdjson::SUCCESS) continue;
            if (section.key == "images") {
                for (const simdjson::dom::key_value_pair entry : object) images_.push_back(entry.key);
            } else if (section.key == "skeletons") {
                for (const simdjson::dom::key_value_pair entry : object) {
                    skeletons_.push_back(entry.key);
                    simdjson::dom::object skeleton;
                    if (entry.value.get_object().get(skeleton) != simdjson::SUCCESS) continue;
                    for (const simdjson::dom::key_value_pair field : skeleton) {
                        simdjson::dom::object animations;
                        if (field.key != "animations" ||
                            field.value.get_object().get(animations) != simdjson::SUCCESS)
                            continue;
                        auto& keys = animations_[entry.key];
                        for (const simdjson::dom::key_value_pair a : animations) keys.push_back(a.key);
                    }
                }
            }
        }
    }

    Keys images() const { return listed_ ? &images_ : nullptr; }
    Keys skeletons() const { return listed_ ? &skeletons_ : nullptr; }
    Keys animations(std::string_view skeleton) const {
        if (!listed_) return nullptr;
        static const std::vector<std::string_view> none;
        const auto it = animations_.find(skeleton);
        return it == animations_.end() ? &none : &it->second;
    }

private:
    // Whether "images" or "skeletons" is written twice, a skeleton's name, or a skeleton's
    // "animations" (the sections' own keys are not looked at).
    static bool writtenTwice(simdjson::dom::object root) {
        int images = 0, skeletonSections = 0;
        simdjson::dom::object skeletons;
        bool skeletonsObject = false;
        for (const simdjson::dom::key_value_pair section : root) {
            if (section.key == "images") ++images;
            if (section.key == "skeletons") {
                ++skeletonSections;
                skeletonsObject = section.value.get_object().get(skeletons) == simdjson::SUCCESS;
            }
        }
        if (images > 1 || skeletonSections > 1) return true;
        if (!skeletonsObject) return false;
        std::vector<std::string_view> names;
        for (const simdjson::dom::key_value_pair entry : skeletons) {
            if (std::find(names.begin(), names.end(), entry.key) != names.end()) return true;
            names.push_back(entry.key);
            simdjson::dom::object skeleton;
            if (entry.value.get_object().get(skeleton) != simdjson::SUCCESS) continue;
            int lists = 0;
            for (const simdjson::dom::key_value_pair field : skeleton)
                if (field.key == "animations" && ++lists > 1) return true;
        }
        return false;
    }

    bool listed_ = false;
    std::vector<std::string_view> images_;
    std::vector<std::string_view> skeletons_;
    std::unordered_map<std::string_view, std::vector<std::string_view>> animations_;
};

// Texts the fast reader leaves to the plain one: with a "\u" escape (the two differ on lone
// surrogates) or a byte order mark.
bool plainOnly(std::string_view text) {
    return text.find("\\u") != std::string_view::npos || text.substr(0, 3) == "\xEF\xBB\xBF";
}

} // namespace

struct AssetCatalogue::Reader {
    template <class Node, class Orders>
    static void read(const Node& doc, const Orders& orders, Entries& out) {
        auto names = [&out](AssetKind kind) -> NameSet& { return out.names[static_cast<std::size_t>(kind)]; };

        // Images: explicit entries first so that they win over pattern expansions.
        if (auto images = doc.member("images"); images && images->isObject()) {
            // Pattern entries in the order written, with their names (the first to name an image wins).
            std::vector<std::pair<const std::vector<std::string>*, Size>> expanded;
            out.images.reserve(images->size());
            const auto sizeOf = [](const Node& value) {
                std::optional<Node> sizeNode = value;
                if (value.isObject()) sizeNode = value.member("size");
                return sizeNode ? parseSize(*sizeNode) : std::nullopt;
            };
            // A key written twice counts at its first place with its last value: a plain entry's
            // place does not matter (the last value is written over, or unlists it when of the
            // wrong shape); the patterns are put aside in their order and read after.
            std::vector<std::pair<std::string_view, Node>> patterns;
            images->fields(orders.images(), [&](std::string_view key, const Node& value) {
                if (isPattern(key)) {
                    const auto seen = std::find_if(patterns.begin(), patterns.end(),
                                                   [key](const auto& p) { return p.first == key; });
                    if (seen != patterns.end())
                        seen->second = value;
                    else
                        patterns.emplace_back(key, value);
                    return;
                }
                if (const auto size = sizeOf(value)) {
                    out.images.insert_or_assign(std::pmr::string(key, &out.arena), *size);
                } else if (const auto it = out.images.find(key); it != out.images.end()) {
                    out.images.erase(it);
                }
            });
            for (const auto& [key, value] : patterns) {
                const auto size = sizeOf(value);
                if (!size) continue;
                const std::string name(key);
                auto expansion = expandEntry(
                    name, value.isObject() ? value.member("range") : std::optional<Node>(), out.warnings);
                if (!expansion) continue;
                std::vector<std::string>& kept = out.patterns[AssetKind::Image][name];
                kept = std::move(*expansion);
                expanded.emplace_back(&kept, *size);
            }
            for (const auto& [expansion, size] : expanded)
                for (const std::string& n : *expansion)
                    out.images.emplace(std::pmr::string(n, &out.arena), size);
        }

        if (auto skeletons = doc.member("skeletons"); skeletons && skeletons->isObject()) {
            std::vector<std::pair<const std::vector<std::string>*, SkeletonData>> expanded;
            skeletons->members(orders.skeletons(), [&](std::string_view key, const Node& value) {
                if (!value.isObject()) return;
                const std::string name(key);
                SkeletonData data;
                const auto bounds = value.member("bounds");
                data.bounds = (bounds ? parseRect(*bounds) : std::nullopt).value_or(kDefaultSkeletonBounds);
                if (auto a = value.member("animations"); a && a->isObject())
                    a->members(orders.animations(key), [&](std::string_view animation, const Node& anim) {
                        data.animations.emplace_back(std::string(animation), std::max(0.0f, toFloat(anim)));
                    });
                if (auto sl = value.member("slots"); sl && sl->isArray())
                    sl->elements([&](const Node& slot) {
                        if (slot.isString()) data.slots.push_back(slot.string());
                    });
                if (auto b = value.member("bones"); b && b->isArray())
                    b->elements([&](const Node& bone) {
                        if (bone.isString()) data.bones.push_back(bone.string());
                    });
                if (!isPattern(name)) {
                    out.skeletons[name] = std::move(data);
                    return;
                }
                auto expansion = expandEntry(name, value.member("range"), out.warnings);
                if (!expansion) return;
                std::vector<std::string>& kept = out.patterns[AssetKind::Skeleton][name];
                kept = std::move(*expansion);
                expanded.emplace_back(&kept, std::move(data));
            });
            for (const auto& [expansion, data] : expanded)
                for (const std::string& n : *expansion) out.skeletons.emplace(n, data);
        }

        const std::pair<const char*, AssetKind> lists[] = {{"particles", AssetKind::Particle},
                                                           {"sounds", AssetKind::Sound},
                                                           {"fonts", AssetKind::Font},
                                                           {"dataFiles", AssetKind::DataFile}};
        for (const auto& [key, kind] : lists) {
            const auto list = doc.member(key);
            if (!list || !list->isArray()) continue;
            list->elements([&, kind = kind](const Node& entry) {
                std::string name;
                std::optional<Node> range;
                if (entry.isString()) {
                    name = entry.string();
                } else if (auto n = entry.isObject() ? entry.member("name") : std::nullopt;
                           n && n->isString()) {
                    name = n->string();
                    range = entry.member("range");
                } else {
                    return;
                }
                if (!isPattern(name)) {
                    names(kind).emplace(name);
                    return;
                }
                const auto expansion = expandEntry(name, range, out.warnings);
                if (!expansion) return;
                out.patterns[kind][name] = *expansion;
                for (const std::string& n : *expansion) names(kind).emplace(n);
            });
        }
    }
};

std::shared_ptr<const AssetCatalogue::Entries> AssetCatalogue::parseEntries(std::string taken,
                                                                            std::string folder) {
    auto out = std::make_shared<Entries>();
    out->text = std::move(taken);
    out->folder = std::move(folder);
    const std::string_view text = out->text;
    // Entries are read in the order written (the first of two patterns naming an image wins), and
    // so are a skeleton's animations. The fast reader takes the text when it can; what it refuses
    // the plain reader decides.
    if (!plainOnly(text)) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        const bool padded = out->text.capacity() - out->text.size() >= simdjson::SIMDJSON_PADDING;
        if (parser.parse(text.data(), text.size(), !padded).get(root) == simdjson::SUCCESS) {
            if (!root.is_object()) return out;
            Reader::read(FastNode(root), FastOrders(root.get_object().value_unsafe()), *out);
            if (const auto looks = FastNode(root).member("looks")) {
                out->looksPending = true;
                if (looks->isString()) out->looksFile = looks->string();
            }
            out->ok = true;
            return out;
        }
    }
    KeyOrder order({{"images"}, {"skeletons"}, {"skeletons", "*", "animations"}});
    const json doc = order.parse(text);
    if (doc.is_discarded() || !doc.is_object()) return out;
    Reader::read(PlainNode(doc), PlainOrders{order}, *out);
    if (auto it = doc.find("looks"); it != doc.end() && it->is_string()) {
        out->looksPending = true;
        out->looksFile = it->get<std::string>();
    } else if (it != doc.end()) {
        const json& section = *it;
        std::call_once(out->looksOnce, [&] { out->imageLooks.load(section); });
    }
    out->ok = true;
    return out;
}

const ImageLooks& AssetCatalogue::Entries::looks() const {
    std::call_once(looksOnce, [this] {
        if (!looksPending) return;
        if (looksFile) {
            loadLooksFile();
            return;
        }
        // The whole text again, read as the plain reader reads it (the fast one took it whole).
        const json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Log::warning(kTag,
                         "the catalogue's \"looks\" section cannot be read; images without art take the "
                         "plain look");
            return;
        }
        if (auto it = doc.find("looks"); it != doc.end()) imageLooks.load(*it);
    });
    return imageLooks;
}

// The looks kept in a file of their own: a plain name in the catalogue's folder (a name that
// would reach elsewhere is refused).
void AssetCatalogue::Entries::loadLooksFile() const {
    const auto plainLook = [](const std::string& why) {
        Log::warning(kTag, why + "; images without art take the plain look");
    };
    const std::string& name = *looksFile;
    const bool plainName = !name.empty() && name != "." && name != ".." &&
                           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
    if (!plainName) {
        plainLook("the catalogue's \"looks\" names \"" + name +
                  "\": it must be a file name in the catalogue's own folder");
        return;
    }
    const std::string path = folder + "/" + name;
    std::string content, error;
    if (!fileio::readFile(path, content, &error)) {
        plainLook("the catalogue's looks file: " + error);
        return;
    }
    const json doc = json::parse(content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        plainLook("the catalogue's looks file " + path + " is no JSON object");
        return;
    }
    imageLooks.load(doc);
}

ImageLook AssetCatalogue::look(const std::string& image) {
    ensureLoaded();
    return entries_->looks().lookOf(image);
}

bool AssetCatalogue::loadedOk() {
    ensureLoaded();
    return entries_->ok;
}

void AssetCatalogue::ensureLoaded() {
    // Checks whether a load was attempted, not whether it succeeded.
    if (!attempted_) load();
}

std::string AssetCatalogue::assetPath(const std::string& name) const {
    if (assetFolder_.empty()) return {};
    return assetFolder_ + "/" + name;
}

std::optional<Size> AssetCatalogue::folderImageSize(const std::string& name) {
    if (assetFolder_.empty()) return std::nullopt;
    auto it = folderImages_.find(name);
    // Failures are cached as empty values too, so an absent or unreadable file is opened once per
    // folder setting.
    if (it == folderImages_.end()) it = folderImages_.emplace(name, readPngSize(assetPath(name))).first;
    return it->second;
}

std::optional<SkeletonData> AssetCatalogue::folderSkeleton(const std::string& baseName) {
    if (assetFolder_.empty()) return std::nullopt;
    auto it = folderSkeletons_.find(baseName);
    if (it == folderSkeletons_.end()) {
        std::optional<SkeletonData> data;
        // The base name gets ".json" appended, whereas image names are used with the extension
        // they come with.
        if (const auto text = readFile(assetPath(baseName + ".json"))) data = parseSkeletonJson(*text);
        it = folderSkeletons_.emplace(baseName, std::move(data)).first;
    }
    return it->second;
}

// The set filters repeats, and the list keeps names in the order they were first missed; the two
// must change together.
void AssetCatalogue::noteMissing(const std::string& name) {
    if (missingSet_.insert(name).second) missing_.push_back(name);
}

bool AssetCatalogue::isMissing(const std::string& name) const {
    return missingSet_.count(name) != 0;
}

void AssetCatalogue::clearMissing() {
    missing_.clear();
    missingSet_.clear();
}

Size AssetCatalogue::imageSize(const std::string& name) {
    ensureLoaded();
    // The real file wins over the size written in the catalogue.
    if (auto real = folderImageSize(name)) return *real;
    if (auto it = entries_->images.find(name); it != entries_->images.end()) return it->second;
    noteMissing(name);
    return kDefaultImageSize;
}

SkeletonData AssetCatalogue::skeleton(const std::string& baseName) {
    ensureLoaded();
    if (auto real = folderSkeleton(baseName)) return *real;
    if (auto it = entries_->skeletons.find(baseName); it != entries_->skeletons.end()) return it->second;
    noteMissing(baseName);
    SkeletonData data;
    data.bounds = kDefaultSkeletonBounds;
    // Makes hasAnimation and duration answer for any name, so callers can carry on without the
    // asset.
    data.placeholder = true;
    return data;
}

// An unknown skeleton is noted as missing and gives the default duration; a known one without this
// animation gives 0.
float AssetCatalogue::animationDuration(const std::string& baseName, const std::string& animation) {
    return skeleton(baseName).duration(animation);
}

bool AssetCatalogue::hasName(AssetKind kind, const std::string& name) {
    ensureLoaded();
    if (kind == AssetKind::Image) return entries_->images.count(name) != 0;
    if (kind == AssetKind::Skeleton) return entries_->skeletons.count(name) != 0;
    return entries_->names[static_cast<std::size_t>(kind)].count(name) != 0;
}

// Asks without recording a miss. Files in the asset folder count for images and skeletons; other
// kinds are known through the catalogue alone.
bool AssetCatalogue::knows(AssetKind kind, const std::string& name) {
    switch (kind) {
    case AssetKind::Image:
        return folderImageSize(name).has_value() || hasName(kind, name);
    case AssetKind::Skeleton:
        return folderSkeleton(name).has_value() || hasName(kind, name);
    default:
        return hasName(kind, name);
    }
}

// The recording counterpart of knows(), behind the four checks below.
bool AssetCatalogue::lookUp(AssetKind kind, const std::string& name) {
    if (knows(kind, name)) return true;
    noteMissing(name);
    return false;
}

bool AssetCatalogue::hasParticle(const std::string& name) {
    return lookUp(AssetKind::Particle, name);
}
bool AssetCatalogue::hasSound(const std::string& name) {
    return lookUp(AssetKind::Sound, name);
}
bool AssetCatalogue::hasFont(const std::string& name) {
    return lookUp(AssetKind::Font, name);
}
bool AssetCatalogue::hasDataFile(const std::string& name) {
    return lookUp(AssetKind::DataFile, name);
}

// Matches the pattern as written in the catalogue, "%d" included, not one of the names it expands
// to. Entries refused for their ranges are not known.
bool AssetCatalogue::knowsPattern(AssetKind kind, const std::string& pattern) {
    ensureLoaded();
    const auto it = entries_->patterns.find(kind);
    return it != entries_->patterns.end() && it->second.count(pattern) != 0;
}

std::vector<std::string> AssetCatalogue::names(AssetKind kind) {
    ensureLoaded();
    std::vector<std::string> sorted;
    if (kind == AssetKind::Image) {
        sorted.reserve(entries_->images.size());
        for (const auto& [name, size] : entries_->images) sorted.emplace_back(name);
    } else if (kind == AssetKind::Skeleton) {
        sorted.reserve(entries_->skeletons.size());
        for (const auto& [name, data] : entries_->skeletons) sorted.push_back(name);
    } else {
        const auto& known = entries_->names[static_cast<std::size_t>(kind)];
        sorted.reserve(known.size());
        for (const auto& name : known) sorted.emplace_back(name);
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::vector<std::string> AssetCatalogue::expansions(AssetKind kind, const std::string& pattern) {
    ensureLoaded();
    const auto it = entries_->patterns.find(kind);
    if (it == entries_->patterns.end()) return {};
    const auto p = it->second.find(pattern);
    // Empty both for an unknown pattern and for a known one without ranges; knowsPattern tells
    // them apart.
    return p == it->second.end() ? std::vector<std::string>{} : p->second;
}

} // namespace engine
