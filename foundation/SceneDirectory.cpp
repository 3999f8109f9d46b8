/*
 * Maps scene ids to maker functions and turns an id into a director call. Register fills a table
 * indexed by id, Make looks the maker up and calls it, and Run, Replace and Push go through
 * Change, which hands the new scene to the director. An id must be registered before the first
 * move to it; otherwise the move only logs a warning and returns false.
 */
#include "foundation/SceneDirectory.h"

#include "engine/core/Director.h"
#include "engine/services/Log.h"

#include <array>
#include <cstddef>
#include <string>

namespace scenes {
namespace {

constexpr const char* kTag = "scenes";
constexpr std::size_t kCount = static_cast<std::size_t>(SceneId::Count);

// Indexed by SceneId, so the order must follow the enum. A new id needs its name at the same
// position: a missing one would leave a null pointer, from which Make's warnings would build a
// string.
constexpr std::array<const char*, kCount> kNames = {
    "Loading",   "MainMenu", "LevelMap", "Shop",     "Upgrades",
    "LuckySpin", "Versus",   "Kitchen1", "Kitchen2", "Kitchen3",
};

constexpr std::array<SceneId, 3> kKitchens = {SceneId::Kitchen1, SceneId::Kitchen2, SceneId::Kitchen3};

// Count itself is refused, so KitchenOf's answer for an unknown truck ends in Make's warning and
// not in a read past the table.
bool Valid(SceneId id) {
    return static_cast<int>(id) >= 0 && static_cast<std::size_t>(id) < kCount;
}

// Made on first use, so registering from another file's start-up code cannot come too early.
std::array<Maker, kCount>& Makers() {
    // The braces start each entry at null, which IsRegistered reads as "no maker".
    static std::array<Maker, kCount> makers{};
    return makers;
}

// Asks the director for one change to a new scene of `id`, unless none could be made.
template <class Request> bool Change(SceneId id, Request request) {
    // Made before the director is asked for anything, so a failed maker leaves the current scene
    // in place.
    engine::Scene* scene = Make(id);
    if (scene == nullptr) return false;
    request(*engine::Director::getInstance(), scene);
    return true;
}

} // namespace

void Register(SceneId id, Maker make) {
    if (!Valid(id)) {
        engine::Log::warning(kTag, "no scene id " + std::to_string(static_cast<int>(id)) + " to register");
        return;
    }
    Makers()[static_cast<std::size_t>(id)] = make;
}

bool IsRegistered(SceneId id) {
    return Valid(id) && Makers()[static_cast<std::size_t>(id)] != nullptr;
}

engine::Scene* Make(SceneId id) {
    if (!IsRegistered(id)) {
        engine::Log::warning(kTag, std::string("no scene registered for ") + NameOf(id));
        return nullptr;
    }
    engine::Scene* scene = Makers()[static_cast<std::size_t>(id)]();
    if (scene == nullptr)
        engine::Log::warning(kTag, std::string("the scene ") + NameOf(id) + " could not be made");
    return scene;
}

SceneId KitchenOf(int truck) {
    if (truck < 1 || truck > static_cast<int>(kKitchens.size())) return SceneId::Count;
    // Trucks count from 1, the array from 0: truck 2 reads index 1, Kitchen2.
    return kKitchens[static_cast<std::size_t>(truck - 1)];
}

bool Run(SceneId id) {
    return Change(id, [](engine::Director& director, engine::Scene* scene) { director.runWithScene(scene); });
}

bool Replace(SceneId id) {
    return Change(id, [](engine::Director& director, engine::Scene* scene) { director.replaceScene(scene); });
}

bool Replace(SceneId id, float fadeSeconds) {
    return Change(id, [fadeSeconds](engine::Director& director, engine::Scene* scene) {
        director.replaceScene(scene, fadeSeconds);
    });
}

bool Push(SceneId id) {
    return Change(id, [](engine::Director& director, engine::Scene* scene) { director.pushScene(scene); });
}

bool Push(SceneId id, float fadeSeconds) {
    return Change(id, [fadeSeconds](engine::Director& director, engine::Scene* scene) {
        director.pushScene(scene, fadeSeconds);
    });
}

const char* NameOf(SceneId id) {
    return Valid(id) ? kNames[static_cast<std::size_t>(id)] : "an unknown scene";
}

} // namespace scenes
