/*
 * Tracks which animation each skeleton track is playing and for how long, without working out a
 * pose. setAnimation and addAnimation fill a track's current entry and queue, and the per-frame
 * update advances the current entry and swaps in queued ones as their start offsets are reached.
 * Each start, immediate or queued, is also appended to a log shared by all skeleton nodes. init
 * has to come first, because the data it loads decides which names the tracks accept.
 */
#include "engine/nodes/SkeletonNode.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Log -------------------------------------------------------------------------------------------

namespace {
std::vector<SkeletonLogEntry>& logStorage() {
    static std::vector<SkeletonLogEntry> entries;
    return entries;
}

double now() {
    return Director::getInstance()->getTotalTime();
}
} // namespace

const std::vector<SkeletonLogEntry>& SkeletonLog::entries() {
    return logStorage();
}
void SkeletonLog::clear() {
    logStorage().clear();
}
void SkeletonLog::append(SkeletonLogEntry entry) {
    logStorage().push_back(std::move(entry));
}

// ---- Node ------------------------------------------------------------------------------------------

SkeletonNode* SkeletonNode::create(const std::string& baseName, float scale) {
    return makeInit<SkeletonNode>(baseName, scale);
}

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& jsonFile, const std::string&, float scale) {
    std::string base = jsonFile;
    // A name that is only ".json" stays whole, since stripping it would leave an empty base name.
    if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0) base.resize(base.size() - 5);
    return create(base, scale);
}

SkeletonNode::SkeletonNode() = default;

bool SkeletonNode::init(const std::string& baseName, float scale) {
    name_ = baseName;
    // Zero, negative and NaN scales all fail the comparison and fall back to 1.
    loadScale_ = scale > 0.0f ? scale : 1.0f;
    data_ = AssetCatalogue::instance().skeleton(baseName);
    const Rect& b = data_.bounds;
    bounds_ = Rect(b.origin.x * loadScale_, b.origin.y * loadScale_, b.size.width * loadScale_,
                   b.size.height * loadScale_);
    setContentSize(bounds_.size);
    slots_.clear();
    for (const auto& slot : data_.slots) slots_.emplace_back(slot);
    scheduleUpdate();
    return true;
}

void SkeletonNode::onEnter() {
    if (!isUpdateScheduled()) scheduleUpdate();
}

SkeletonNode::Entry SkeletonNode::makeEntry(const std::string& name, bool loop) const {
    Entry entry;
    entry.name = name;
    entry.loop = loop;
    entry.duration = std::max(0.0f, data_.duration(name));
    return entry;
}

// Logs before moving the entry, because the move may empty its name. The queue is left alone, so a
// caller that replaces the track's animation clears it first.
void SkeletonNode::begin(int track, Entry entry, double startedAt) {
    SkeletonLog::append({startedAt, name_, track, entry.name, entry.loop});
    Track& t = tracks_[track];
    t.current = std::move(entry);
    t.hasCurrent = true;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || !data_.hasAnimation(name)) return false;
    Track& t = tracks_[track];
    t.queue.clear();
    begin(track, makeEntry(name, loop), now());
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0 || !data_.hasAnimation(name)) return false;
    Track& t = tracks_[track];
    if (!t.hasCurrent) {
        begin(track, makeEntry(name, loop), now());
        return true;
    }
    const bool previousIsCurrent = t.queue.empty();
    const Entry& previous = previousIsCurrent ? t.current : t.queue.back();
    Entry entry = makeEntry(name, loop);
    double offset;
    if (delay > 0.0f) {
        offset = delay;
    } else {
        const double d = previous.duration;
        const double played = previousIsCurrent ? previous.trackTime : 0.0;
        if (d <= 0.0) {
            offset = played;
        } else if (previous.loop) {
            // The end of the loop cycle in progress.
            offset = d * (1.0 + std::floor((played + kTimeEpsilon) / d));
        } else {
            // A 2 s one-shot already standing at 3 s gives 3, so the new entry starts on the next
            // update and is not backdated to 2.
            offset = std::max(d, played);
        }
        offset += delay;
    }
    entry.startOffset = std::max(0.0, offset);
    t.queue.push_back(std::move(entry));
    return true;
}

// Drops the queue along with the current animation, so the next addAnimation starts at once.
void SkeletonNode::clearTrack(int track) {
    tracks_.erase(track);
}

void SkeletonNode::clearTracks() {
    tracks_.clear();
}

void SkeletonNode::update(float dt) {
    if (timeScale_ <= 0.0f || dt <= 0.0f) return;
    const double delta = static_cast<double>(dt) * timeScale_;
    const double frameTime = now();
    for (auto& [index, t] : tracks_) {
        if (!t.hasCurrent) continue;
        t.current.trackTime += delta;
        // Loops because one long step can pass several entries. With the current one at 1.7 and
        // queued offsets of 1.0 and 0.5, the first receives 0.7 s, passes 0.5 in turn, and the
        // second starts with 0.2 s.
        while (!t.queue.empty() && t.current.trackTime + kTimeEpsilon >= t.queue.front().startOffset) {
            const double leftover = std::max(0.0, t.current.trackTime - t.queue.front().startOffset);
            Entry next = std::move(t.queue.front());
            t.queue.pop_front();
            next.trackTime = leftover;
            // Leftover is track time, and dividing by the time scale turns it into clock seconds:
            // 0.2 left at scale 2 means a start 0.1 s ago. The early return above keeps the
            // divisor positive.
            const double startedAt = std::max(0.0, frameTime - leftover / timeScale_);
            SkeletonLog::append({startedAt, name_, index, next.name, next.loop});
            t.current = std::move(next);
        }
    }
}

const SkeletonNode::Track* SkeletonNode::findTrack(int track) const {
    const auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.hasCurrent ? nullptr : &it->second;
}

std::string SkeletonNode::getCurrentAnimationName(int track) const {
    const Track* t = findTrack(track);
    return t != nullptr ? t->current.name : std::string();
}

bool SkeletonNode::isCurrentLooping(int track) const {
    const Track* t = findTrack(track);
    return t != nullptr && t->current.loop;
}

float SkeletonNode::getTrackTime(int track) const {
    const Track* t = findTrack(track);
    return t != nullptr ? static_cast<float>(t->current.trackTime) : 0.0f;
}

bool SkeletonNode::isTrackComplete(int track) const {
    const Track* t = findTrack(track);
    return t != nullptr && !t->current.loop && t->current.trackTime + kTimeEpsilon >= t->current.duration;
}

std::size_t SkeletonNode::getQueuedCount(int track) const {
    const Track* t = findTrack(track);
    return t != nullptr ? t->queue.size() : 0;
}

// The pointer refers into slots_, which init rebuilds, so it must not be kept across another init.
SkeletonSlot* SkeletonNode::findSlot(const std::string& name) {
    for (auto& slot : slots_)
        if (slot.getName() == name) return &slot;
    return nullptr;
}

bool SkeletonNode::setSlotAlpha(const std::string& name, float alpha) {
    SkeletonSlot* slot = findSlot(name);
    if (slot == nullptr) return false;
    // NaN fails the comparison and becomes 0; 1.7 becomes 1.
    slot->color.a = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    return true;
}

float SkeletonNode::getSlotAlpha(const std::string& name) const {
    for (const auto& slot : slots_)
        if (slot.getName() == name) return slot.color.a;
    return 0.0f;
}

// Uses the bounds and not the content size, because their origin need not be (0, 0).
Rect SkeletonNode::getBoundingBox() const {
    return getNodeToParentTransform().apply(bounds_);
}

} // namespace engine
