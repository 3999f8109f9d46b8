#pragma once

#include "engine/core/Scene.h"

// The level map (truck page and level pages). Not built yet: createScene() gives a placeholder scene.
class LevelScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "LevelScreen"; }
};
