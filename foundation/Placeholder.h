#pragma once

#include "engine/core/Scene.h"

// Stand-ins for screens that are not built yet: each such screen's createScene() returns a scene
// holding a layer of the screen's class that shows a label "<Name> (not built yet)".
enum class PlaceholderBack {
    Ignore, // the back key does nothing
    Pop,    // a pushed screen: the back key pops it
};

// Decorates the layer (label, back key) and wraps it in a scene named after it.
engine::Scene* PlaceholderScene(engine::Layer* layer, PlaceholderBack back);

// A screen's placeholder layer: typeName() is the screen's class name.
template <class Screen> engine::Scene* MakePlaceholderScene(PlaceholderBack back) {
    return PlaceholderScene(engine::make<Screen>(), back);
}
