#pragma once

#include "engine/Forward.h"

// Every scene the game shows, by name. A screen that moves to another scene asks the directory for
// it instead of including that screen's header, so no include has to point up a layer; the makers
// are registered once at start-up by the top of the game (RegisterGameScenes in meta/GameScenes.h).
enum class SceneId : int {
    Loading,
    MainMenu,
    LevelMap,
    Shop, // the shop, or the daily reward, as PSCENENO says
    Upgrades,
    LuckySpin,
    Versus,
    Kitchen1,
    Kitchen2,
    Kitchen3,
    Count
};

namespace scenes {

// Makes a new auto-released scene, or returns null when it cannot be built.
using Maker = engine::Scene* (*)();

// Start-up only. A second call for the same id replaces its maker; a null maker unregisters it.
void Register(SceneId id, Maker make);
bool IsRegistered(SceneId id);

// A new scene for `id`; null, with one warning in the log (and on stderr where the log is echoed),
// for an id without a maker or a maker that failed.
engine::Scene* Make(SceneId id);

// The kitchen scene of truck 1..3; SceneId::Count for any other truck.
SceneId KitchenOf(int truck);

// The director's scene changes, by id. Without a fade the director's default applies. Each returns
// false, and asks the director for nothing, when Make gave null.
bool Run(SceneId id);
bool Replace(SceneId id);
bool Replace(SceneId id, float fadeSeconds);
bool Push(SceneId id);
bool Push(SceneId id, float fadeSeconds);

// The id's name as the log writes it ("Loading", "Kitchen2", ...).
const char* NameOf(SceneId id);

} // namespace scenes
