#pragma once

#include "engine/assets/ImageLook.h"
#include "engine/core/Types.h"

#include <array>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// What the engine knows of one skeleton (a "%s.json" + "%s.atlas" pair named by its base name).
struct SkeletonData {
    // Local bounds of the setup pose in the skeleton's own space (origin usually at the feet).
    Rect bounds;
    // Animation names with their durations in seconds, in file order.
    std::vector<std::pair<std::string, float>> animations;
    std::vector<std::string> slots;
    std::vector<std::string> bones;
    // A stand-in for a skeleton nobody listed: any animation name plays, for the default duration.
    bool placeholder = false;

    bool hasAnimation(const std::string& name) const;
    // Duration of the animation in seconds; 0 for a name the skeleton does not have (a placeholder
    // answers AssetCatalogue::kDefaultAnimationDuration for every name).
    float duration(const std::string& name) const;
    bool hasSlot(const std::string& name) const;
};

// The kinds of asset the catalogue lists.
enum class AssetKind { Image, Skeleton, Particle, Sound, Font, DataFile };

// Process-wide table of the game's assets: image sizes, skeleton data, and which particle files,
// sounds, fonts and data files exist.
//
// No art ships with the game, so the sizes come from a catalogue file, `catalogue.json` in the data
// directory (by default `<source>/data/assets/`). When an asset folder is configured, real files in
// it take precedence: a PNG's size is read from its header and a skeleton's data from its JSON file.
//
// Catalogue file layout (every section optional):
//
//     { "images":    { "Name.png": [w, h], "Anim%d.png": { "size": [w, h], "range": [1, 18] },
//                      "Grid%d_%d.png": { "size": [w, h], "range": [[1, 4], [1, 7]] } },
//       "skeletons": { "hero": { "bounds": [x, y, w, h], "animations": { "walk": 1.0 },
//                                "slots": ["body"], "bones": ["root"] },
//                      "npc_%d": { "range": [1, 4], "bounds": [...], ... } },
//       "particles": ["Fire.plist", { "name": "Spark%d.plist", "range": [1, 5] }],
//       "sounds":    [...], "fonts": [...], "dataFiles": [...] }
//
// A name with "%d" is a pattern: it is expanded over its range (one range per "%d", inclusive) into
// ordinary entries, and the pattern itself is remembered (`knowsPattern`). An explicit entry wins
// over an expansion of the same name. An entry whose ranges make more than kMaxPatternNames names,
// or with a range end outside the int range, is left out with a warning naming it.
//
// Lookups of names the catalogue does not know fall back to documented defaults and record the
// name in `missing()`: an image is 64 x 64; a skeleton is a placeholder with bounds
// (-50, 0, 100, 100), no slots and no bones, on which every animation name plays and lasts 1.0 s.
// A known skeleton answers 0 s for an animation it does not list. A missing or malformed catalogue
// file never fails: the catalogue is then empty and every lookup takes its default.
//
// A catalogue text is parsed once per process: loading the same text again (every boot of the
// headless driver does) takes the entries parsed the first time, and repeats their warnings.
// Lookups by name are hashed.
class AssetCatalogue {
public:
    static constexpr Size kDefaultImageSize{64.0f, 64.0f};
    static constexpr Rect kDefaultSkeletonBounds{-50.0f, 0.0f, 100.0f, 100.0f};
    static constexpr float kDefaultAnimationDuration = 1.0f;
    // The most names one pattern entry may expand to.
    static constexpr int kMaxPatternNames = 10000;

    static AssetCatalogue& instance();
    // Forgets everything: loaded entries, settings (data directory, asset folder) and the missing
    // list. The next lookup loads the default catalogue file again.
    static void reset();

    // Folder that holds `assets/catalogue.json`. Default: GALLEY_SOURCE_DIR "/data". Changing it
    // drops the loaded entries; they are loaded again on the next lookup.
    void setDataDirectory(const std::string& directory);
    const std::string& dataDirectory() const { return dataDirectory_; }
    std::string cataloguePath() const;

    // Folder with real asset files (PNG images, skeleton JSON files). Empty (the default): none.
    void setAssetFolder(const std::string& folder);
    const std::string& assetFolder() const { return assetFolder_; }

    // Loads the catalogue file now (replacing loaded entries). Returns false when the file is
    // missing or malformed; the catalogue is then empty.
    bool load();
    // Replaces the loaded entries with those of the given JSON text; false (and empty) when it is
    // malformed.
    bool loadFromString(std::string_view json);
    // Whether the last load found a well-formed catalogue.
    bool loadedOk();

    // Content size of a sprite made from the image.
    Size imageSize(const std::string& name);
    SkeletonData skeleton(const std::string& baseName);
    // Duration of a skeleton's animation (see SkeletonData::duration).
    float animationDuration(const std::string& baseName, const std::string& animation);
    bool hasParticle(const std::string& name);
    bool hasSound(const std::string& name);
    bool hasFont(const std::string& name);
    bool hasDataFile(const std::string& name);

    // Whether the catalogue (or the asset folder) knows the name; records nothing.
    bool knows(AssetKind kind, const std::string& name);
    // Whether the catalogue had a "%d" pattern entry with exactly this text.
    bool knowsPattern(AssetKind kind, const std::string& pattern);
    // Every name of that kind the catalogue knows (patterns expanded), sorted.
    std::vector<std::string> names(AssetKind kind);
    // The names a pattern entry expanded to (empty when unknown).
    std::vector<std::string> expansions(AssetKind kind, const std::string& pattern);

    // How an image without art is drawn (the catalogue's "looks" section; see ImageLooks).
    ImageLook look(const std::string& image);

    // Names looked up but not known, in first-lookup order, each once.
    const std::vector<std::string>& missing() const { return missing_; }
    bool isMissing(const std::string& name) const;
    void clearMissing();

    // Expands a "%d" pattern over inclusive ranges, one range per "%d" (extra ranges are ignored,
    // a "%d" without a range stays as it is). Expands everything it is given: bound the ranges
    // first (the catalogue's reader does).
    static std::vector<std::string> expandPattern(const std::string& pattern,
                                                  const std::vector<std::pair<int, int>>& ranges);
    // Size from a PNG file's header; nullopt when the file is missing or not a PNG.
    static std::optional<Size> readPngSize(const std::string& path);
    // Skeleton data from a skeleton JSON text; nullopt when it is malformed.
    static std::optional<SkeletonData> parseSkeletonJson(std::string_view json);

private:
    // What one catalogue text says. Shared, never changed (but for the looks, read once when first
    // asked for): every load of the same text in the
    // process gets the same entries (parsed once), with the warnings its parse gave.
    // Names hashed as views, so a lookup by any string builds no key.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    using NameSet = std::pmr::unordered_set<std::pmr::string, NameHash, NameEqual>;
    struct Entries {
        // The image entries and the names of the other kinds are many small pieces built once and
        // dropped together: they live in one arena.
        std::pmr::monotonic_buffer_resource arena;
        std::pmr::unordered_map<std::pmr::string, Size, NameHash, NameEqual> images{&arena};
        std::unordered_map<std::string, SkeletonData> skeletons;
        // Known names of the other kinds (AssetKind as index; images and skeletons are the keys
        // above).
        std::array<NameSet, 6> names{NameSet(&arena), NameSet(&arena), NameSet(&arena),
                                     NameSet(&arena), NameSet(&arena), NameSet(&arena)};
        std::map<AssetKind, std::map<std::string, std::vector<std::string>>> patterns;
        std::vector<std::string> warnings;
        bool ok = false;

        // The text these entries were parsed from, and the folder it is taken to be in.
        std::string text;
        std::string folder;
        // The "looks", read the first time a look is asked for (a start without a picture never
        // needs them): from the text, when the fast reader left its "looks" section, or from the
        // file in `folder` the section names (`looksFile`).
        const ImageLooks& looks() const;
        bool looksPending = false;
        std::optional<std::string> looksFile;
        void loadLooksFile() const;
        mutable std::once_flag looksOnce;
        mutable ImageLooks imageLooks;
    };
    // Reads the entries through a view of the parsed document (see the .cpp).
    struct Reader;
    // Both take the text over (the entries keep it); `folder` is where it is taken to be (the
    // catalogue's own folder, where a looks file it names is).
    static std::shared_ptr<const Entries> parseEntries(std::string json, std::string folder);
    static std::shared_ptr<const Entries> sharedEntries(std::string json, std::string folder);
    static const std::shared_ptr<const Entries>& noEntries();
    bool adopt(std::shared_ptr<const Entries> entries);

    AssetCatalogue();
    void ensureLoaded();
    void clearEntries();
    void noteMissing(const std::string& name);
    std::string assetPath(const std::string& name) const;
    std::optional<Size> folderImageSize(const std::string& name);
    std::optional<SkeletonData> folderSkeleton(const std::string& baseName);
    bool hasName(AssetKind kind, const std::string& name);
    // knows(), recording the name as missing when it is not known.
    bool lookUp(AssetKind kind, const std::string& name);

    std::string dataDirectory_;
    std::string assetFolder_;
    bool attempted_ = false;

    std::shared_ptr<const Entries> entries_;

    // Results read from the asset folder (nullopt: looked for, not there).
    std::map<std::string, std::optional<Size>> folderImages_;
    std::map<std::string, std::optional<SkeletonData>> folderSkeletons_;

    std::vector<std::string> missing_;
    std::set<std::string> missingSet_;
};

} // namespace engine
