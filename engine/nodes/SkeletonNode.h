#pragma once

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Node.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One animation start, as recorded in the skeleton log.
struct SkeletonLogEntry {
    double time = 0.0;    // virtual time (Director) at which the animation started
    std::string skeleton; // base name of the skeleton
    int track = 0;
    std::string animation;
    bool loop = false;
};

// Process-wide record of every skeleton animation start (set, and each queued one when it begins).
class SkeletonLog {
public:
    static const std::vector<SkeletonLogEntry>& entries();
    static void clear();
    static void append(SkeletonLogEntry entry);
};

// RGBA colour of a slot, each channel 0..1.
struct SlotColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// A named slot of a skeleton, whose colour (alpha in particular) can be set.
class SkeletonSlot {
public:
    explicit SkeletonSlot(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    SlotColor color;

private:
    std::string name_;
};

// A skeletal animation made from a base name ("%s.json" + "%s.atlas"). Headless, its pose is not
// computed: it keeps what the game observes — tracks with their current and queued animations
// advancing on the virtual clock by the animations' durations, a time scale, slots with colours,
// and the local bounds of the setup pose (for hit tests).
//
// Data (bounds, animations with durations, slots) come from the asset catalogue or a skeleton file
// in the asset folder (AssetCatalogue::skeleton). The bounds are multiplied by the load scale.
// The node's content size is the bounds' size and its anchor stays at (0, 0), so the node's own
// space is the skeleton's space (the origin at the skeleton's root) and getBoundingBox is the
// transformed local bounds.
//
// Tracks (any index >= 0):
//   - setAnimation replaces the track's animation at once and clears its queue;
//   - addAnimation queues an animation: with delay <= 0 it begins when the previous entry ends
//     (a one-shot's duration, or the end of the loop cycle in progress for a looping one) plus
//     delay; with delay > 0 it begins `delay` seconds of track time after the previous entry began;
//     on an empty track it begins at once;
//   - track time advances by dt x time scale on each per-frame update while the node runs and is
//     not paused; time left over when a queued entry begins is carried into it.
// A finished one-shot with nothing queued stays the track's current animation (complete).
// Animation names a known skeleton does not have are refused (set / add return false); a
// placeholder skeleton (not in the catalogue) accepts every name, each lasting 1.0 s.
class SkeletonNode : public Node {
public:
    static SkeletonNode* create(const std::string& baseName, float scale = 1.0f);
    // From the two file names, e.g. ("KPW_main.json", "KPW_main.atlas"); the base name is the json
    // name without its extension.
    static SkeletonNode* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1.0f);

    SkeletonNode();
    using Node::init;
    const char* typeName() const override { return "SkeletonNode"; }
    bool init(const std::string& baseName, float scale);
    void onEnter() override;
    void update(float dt) override;

    const std::string& getSkeletonName() const { return name_; }
    std::string getJsonFile() const { return name_ + ".json"; }
    std::string getAtlasFile() const { return name_ + ".atlas"; }
    const SkeletonData& getData() const { return data_; }
    float getLoadScale() const { return loadScale_; }

    // ---- Animations ----------------------------------------------------------------------------
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    void clearTrack(int track);
    void clearTracks();

    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float getTimeScale() const { return timeScale_; }

    // Name of the track's current animation; empty when the track has none.
    std::string getCurrentAnimationName(int track) const;
    bool isCurrentLooping(int track) const;
    // Seconds of track time the current animation has played.
    float getTrackTime(int track) const;
    // The current animation is a one-shot that has reached its end.
    bool isTrackComplete(int track) const;
    std::size_t getQueuedCount(int track) const;

    bool hasAnimation(const std::string& name) const { return data_.hasAnimation(name); }
    // Duration of an animation of this skeleton in seconds; 0 for an unknown name.
    float getAnimationDuration(const std::string& name) const { return data_.duration(name); }

    // ---- Slots ---------------------------------------------------------------------------------
    // The slot with exactly this name (spaces count), or nullptr.
    SkeletonSlot* findSlot(const std::string& name);
    const std::vector<SkeletonSlot>& getSlots() const { return slots_; }
    // Convenience: false / 0 for an unknown slot.
    bool setSlotAlpha(const std::string& name, float alpha);
    float getSlotAlpha(const std::string& name) const;

    // ---- Geometry ------------------------------------------------------------------------------
    // Bounds of the setup pose in the node's own space.
    Rect getLocalBounds() const { return bounds_; }
    Rect getBoundingBox() const override;

private:
    struct Entry {
        std::string name;
        bool loop = false;
        double duration = 0.0;
        double trackTime = 0.0;
        // Track time of the previous entry at which this queued entry begins.
        double startOffset = 0.0;
    };
    struct Track {
        bool hasCurrent = false;
        Entry current;
        std::deque<Entry> queue;
    };

    Entry makeEntry(const std::string& name, bool loop) const;
    void begin(int track, Entry entry, double startedAt);
    const Track* findTrack(int track) const;

    std::string name_;
    SkeletonData data_;
    float loadScale_ = 1.0f;
    Rect bounds_;
    float timeScale_ = 1.0f;
    std::map<int, Track> tracks_;
    std::vector<SkeletonSlot> slots_;
};

// The usual engine spelling.
using SkeletonAnimation = SkeletonNode;

} // namespace engine
