/*
 * Answers questions about game assets (how big an image is, which animations a skeleton has and
 * how long they last, whether a sound or font name exists) from a JSON catalogue and, for images
 * and skeletons, from real files in an optional asset folder. The catalogue is read on the first
 * query that needs it, parsed into an immutable Entries object and shared between loads of the
 * same text. Folder files take precedence over catalogue entries, and when neither knows an image
 * or skeleton, the size and skeleton queries hand out a default and record the name as missing.
 * Changing the data directory or the asset folder drops what was read from the old one. The
 * instance itself takes no lock; just the store of parsed texts does.
 */
#include "engine/assets/AssetCatalogue.h"

#include "engine/services/FileIo.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>

#ifndef GALLEY_SOURCE_DIR
// Used when the build does not define the source directory: data is then looked for in ./data,
// relative to the working directory.
#define GALLEY_SOURCE_DIR "."
#endif

namespace engine {

using json = nlohmann::ordered_json;

namespace {
constexpr const char* kTag = "assets";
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

// Accepts exactly two numbers, [width, height]. Zero is allowed; a negative side makes the whole
// value unusable, and callers skip the entry.
std::optional<Size> parseSize(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    const float w = value[0].get<float>(), h = value[1].get<float>();
    if (w < 0.0f || h < 0.0f) return std::nullopt;
    return Size{w, h};
}

// Takes [x, y, width, height]. The origin may be negative, as it is for a skeleton centred on its
// root, but the sides may not.
std::optional<Rect> parseRect(const json& value) {
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    for (const auto& v : value)
        if (!v.is_number()) return std::nullopt;
    const float w = value[2].get<float>(), h = value[3].get<float>();
    if (w < 0.0f || h < 0.0f) return std::nullopt;
    return Rect{value[0].get<float>(), value[1].get<float>(), w, h};
}

// "range": [a, b] (one "%d") or [[a, b], [c, d]] (one range per "%d"). Ends outside the integer
// range are refused (nothing).
std::optional<std::vector<std::pair<int, int>>> parseRanges(const json& value) {
    std::vector<std::pair<int, int>> ranges;
    // Tells a pair whose numbers are too large from something that is not a pair at all. The first
    // refuses the whole entry, while the second just means trying the list-of-pairs form or
    // skipping that element.
    bool outOfRange = false;
    auto one = [&outOfRange](const json& r) -> std::optional<std::pair<int, int>> {
        if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_number_integer())
            return std::nullopt;
        const auto fits = [](const json& n) {
            // Unsigned values are compared as unsigned: read as a signed 64-bit number,
            // 18446744073709551615 would turn into -1 and seem to fit.
            if (n.is_number_unsigned()) return n.get<std::uint64_t>() <= std::numeric_limits<int>::max();
            const std::int64_t v = n.get<std::int64_t>();
            return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        };
        if (!fits(r[0]) || !fits(r[1])) {
            outOfRange = true;
            return std::nullopt;
        }
        return std::pair<int, int>{r[0].get<int>(), r[1].get<int>()};
    };
    // The single form is tried first. [1, 3] gives one range; [[1, 3], [5, 6]] fails here because
    // its first element is not an integer, and then gives two ranges below.
    if (auto single = one(value)) {
        ranges.push_back(*single);
    } else if (value.is_array() && !outOfRange) {
        for (const auto& r : value)
            if (auto each = one(r)) ranges.push_back(*each);
    }
    if (outOfRange) return std::nullopt;
    // May be empty without being refused, for instance when the value is not an array; the
    // pattern's "%d" then stays unfilled.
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
std::optional<std::vector<std::string>> expandEntry(const std::string& name, const json* range,
                                                    std::vector<std::string>& warnings) {
    std::vector<std::pair<int, int>> ranges;
    // Without a range the list stays empty, the count is 1, and expandPattern returns no names for
    // a name containing "%d".
    if (range) {
        auto parsed = parseRanges(*range);
        if (!parsed) {
            warnings.push_back("catalogue entry \"" + name +
                               "\": a range ends outside -2147483648..2147483647; left out");
            return std::nullopt;
        }
        ranges = std::move(*parsed);
    }
    // The count is checked before anything is expanded, so an oversized entry costs a warning
    // instead of the memory for its names.
    if (const std::int64_t count = expansionCount(ranges); count > AssetCatalogue::kMaxPatternNames) {
        warnings.push_back("catalogue entry \"" + name + "\": its ranges make more than " +
                           std::to_string(AssetCatalogue::kMaxPatternNames) + " names; left out");
        return std::nullopt;
    }
    return AssetCatalogue::expandPattern(name, ranges);
}

// Recognises the plain "%d" alone; a padded form such as "%02d" is treated as an ordinary name.
bool isPattern(const std::string& name) {
    return name.find("%d") != std::string::npos;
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
    if (!fileio::readFile(path, text)) return std::nullopt;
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
    // Starts from one empty name and extends every partial name piece by piece, so the result is
    // the product of the ranges with the first "%d" varying slowest. "a%d_%d" with [1, 2] and [5,
    // 6] gives a1_5, a1_6, a2_5, a2_6. A backwards range leaves no partial names, and the result
    // is then empty.
    std::vector<std::string> out{""};
    std::size_t pos = 0, rangeIndex = 0;
    while (true) {
        const std::size_t hit = pattern.find("%d", pos);
        const std::string literal =
            pattern.substr(pos, hit == std::string::npos ? std::string::npos : hit - pos);
        for (auto& partial : out) partial += literal;
        if (hit == std::string::npos) break;
        if (rangeIndex < ranges.size()) {
            const auto [from, to] = ranges[rangeIndex++];
            std::vector<std::string> next;
            // Counted in 64 bits: a range may end at the largest int.
            for (const auto& partial : out)
                for (std::int64_t n = from; n <= to; ++n) next.push_back(partial + std::to_string(n));
            out = std::move(next);
        } else {
            // No range is left for this "%d", so it stays in the text: "a%d_%d" with just [1, 2]
            // gives "a1_%d" and "a2_%d".
            for (auto& partial : out) partial += "%d";
        }
        pos = hit + 2;
    }
    // Nothing was filled in, so the pattern itself would be the only result, and it is not a
    // usable asset name. A name without "%d" does come back as itself.
    if (out.size() == 1 && out.front() == pattern && isPattern(pattern)) return {};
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
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into an empty result.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    SkeletonData data;
    // Stays in force unless the header has both a numeric width and a numeric height.
    data.bounds = kDefaultSkeletonBounds;
    if (auto it = doc.find("skeleton"); it != doc.end() && it->is_object()) {
        const json& info = *it;
        if (info.contains("width") && info.contains("height") && info["width"].is_number() &&
            info["height"].is_number()) {
            const float w = std::max(0.0f, info["width"].get<float>());
            const float h = std::max(0.0f, info["height"].get<float>());
            // Without a usable x the box is centred on the root, and without a usable y it starts
            // at 0: width 100 and height 80 alone give x -50, y 0.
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
        for (auto a = it->begin(); a != it->end(); ++a)
            data.animations.emplace_back(a.key(), maxKeyTime(a.value()));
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
    // Set before reading, so a missing file is tried once and not again on every query. An
    // explicit load() or a new data directory tries again.
    attempted_ = true;
    const auto text = readFile(cataloguePath());
    if (!text) {
        clearEntries();
        return false;
    }
    return loadFromString(*text);
}

bool AssetCatalogue::loadFromString(std::string_view text) {
    // Marks the catalogue as loaded, or the next query would read the file and replace the entries
    // given here.
    attempted_ = true;
    return adopt(sharedEntries(text));
}

bool AssetCatalogue::adopt(std::shared_ptr<const Entries> entries) {
    entries_ = std::move(entries);
    // The warnings travel with the entries, so they are logged on each load, even when the text
    // was parsed earlier.
    for (const std::string& warning : entries_->warnings) Log::warning(kTag, warning);
    return entries_->ok;
}

// Every boot loads the same catalogue again: the last few texts are kept with what they parsed to.
std::shared_ptr<const AssetCatalogue::Entries> AssetCatalogue::sharedEntries(std::string_view text) {
    struct Parsed {
        std::string text;
        std::shared_ptr<const Entries> entries;
    };
    constexpr std::size_t kKept = 4;
    static std::mutex mutex;
    static std::vector<Parsed> kept; // the most recently used first
    // Held during parsing too, so two threads asking for the same text parse it once.
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->text != text) continue;
        // Moves the hit to the front and keeps the others in order: a hit on C in A, B, C gives C,
        // A, B.
        std::rotate(kept.begin(), it, it + 1);
        return kept.front().entries;
    }
    std::shared_ptr<const Entries> entries = parseEntries(text);
    // Drops the least recently used text. A catalogue still using those entries keeps them alive
    // through its own pointer.
    if (kept.size() == kKept) kept.pop_back();
    kept.insert(kept.begin(), Parsed{std::string(text), entries});
    return entries;
}

// Unusable entries are skipped one by one; ok is set at the end, so text that is not a JSON object
// returns before reaching it.
std::shared_ptr<const AssetCatalogue::Entries> AssetCatalogue::parseEntries(std::string_view text) {
    auto out = std::make_shared<Entries>();
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return out;
    auto names = [&out](AssetKind kind) -> std::unordered_set<std::string>& {
        return out->names[static_cast<std::size_t>(kind)];
    };

    // Images: explicit entries first so that they win over pattern expansions.
    if (auto it = doc.find("images"); it != doc.end() && it->is_object()) {
        std::map<std::string, Size> expanded;
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            const std::string& name = entry.key();
            const json& value = entry.value();
            // An image is either a bare [w, h] or an object with "size" and perhaps "range".
            const auto size = parseSize(value.is_object() && value.contains("size") ? value["size"] : value);
            if (!size) continue;
            if (!isPattern(name)) {
                out->images[name] = *size;
                names(AssetKind::Image).insert(name);
                continue;
            }
            const auto expansion =
                expandEntry(name, value.is_object() && value.contains("range") ? &value["range"] : nullptr,
                            out->warnings);
            if (!expansion) continue;
            out->patterns[AssetKind::Image][name] = *expansion;
            // emplace keeps the first value, so where two patterns produce the same name, the one
            // written earlier in the catalogue decides the size.
            for (const auto& n : *expansion) expanded.emplace(n, *size);
        }
        for (const auto& [name, size] : expanded) {
            // Fails for a name that already has an explicit entry, which keeps its own size.
            if (out->images.emplace(name, size).second) names(AssetKind::Image).insert(name);
        }
    }

    if (auto it = doc.find("skeletons"); it != doc.end() && it->is_object()) {
        std::map<std::string, SkeletonData> expanded;
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            const json& value = entry.value();
            if (!value.is_object()) continue;
            SkeletonData data;
            // Missing bounds become a JSON null, which parseRect refuses, so they end in the same
            // default as malformed ones.
            data.bounds = parseRect(value.value("bounds", json())).value_or(kDefaultSkeletonBounds);
            if (auto a = value.find("animations"); a != value.end() && a->is_object())
                for (auto anim = a->begin(); anim != a->end(); ++anim)
                    data.animations.emplace_back(anim.key(), std::max(0.0f, toFloat(anim.value())));
            if (auto sl = value.find("slots"); sl != value.end() && sl->is_array())
                for (const auto& slot : *sl)
                    if (slot.is_string()) data.slots.push_back(slot.get<std::string>());
            if (auto b = value.find("bones"); b != value.end() && b->is_array())
                for (const auto& bone : *b)
                    if (bone.is_string()) data.bones.push_back(bone.get<std::string>());
            const std::string& name = entry.key();
            if (!isPattern(name)) {
                out->skeletons[name] = data;
                names(AssetKind::Skeleton).insert(name);
                continue;
            }
            const auto expansion =
                expandEntry(name, value.contains("range") ? &value["range"] : nullptr, out->warnings);
            if (!expansion) continue;
            out->patterns[AssetKind::Skeleton][name] = *expansion;
            for (const auto& n : *expansion) expanded.emplace(n, data);
        }
        // As with images, explicit skeletons win, then the earlier pattern.
        for (auto& [name, data] : expanded)
            if (out->skeletons.emplace(name, data).second) names(AssetKind::Skeleton).insert(name);
    }

    // These kinds carry no data beyond their names, so explicit names and expansions go into one
    // set and duplicates merge without any order of precedence.
    const std::pair<const char*, AssetKind> lists[] = {{"particles", AssetKind::Particle},
                                                       {"sounds", AssetKind::Sound},
                                                       {"fonts", AssetKind::Font},
                                                       {"dataFiles", AssetKind::DataFile}};
    for (const auto& [key, kind] : lists) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) continue;
        for (const auto& entry : *it) {
            std::string name;
            const json* range = nullptr;
            if (entry.is_string()) {
                name = entry.get<std::string>();
            } else if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
                name = entry["name"].get<std::string>();
                if (entry.contains("range")) range = &entry["range"];
            } else {
                continue;
            }
            if (!isPattern(name)) {
                names(kind).insert(name);
                continue;
            }
            const auto expansion = expandEntry(name, range, out->warnings);
            if (!expansion) continue;
            out->patterns[kind][name] = *expansion;
            names(kind).insert(expansion->begin(), expansion->end());
        }
    }
    if (auto it = doc.find("looks"); it != doc.end()) out->looks.load(*it);
    out->ok = true;
    return out;
}

ImageLook AssetCatalogue::look(const std::string& image) {
    ensureLoaded();
    return entries_->looks.lookOf(image);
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
    const auto& known = entries_->names[static_cast<std::size_t>(kind)];
    // Copied and sorted because the set has no stable order. Files found just in the asset folder
    // are not listed.
    std::vector<std::string> sorted(known.begin(), known.end());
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
