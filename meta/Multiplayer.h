#pragma once

#include "engine/core/Scene.h"

// The versus mode. Not built yet: createScene() gives a placeholder scene.
class Multiplayer : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "Multiplayer"; }
};
