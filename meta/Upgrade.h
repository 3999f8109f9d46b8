#pragma once

#include "engine/core/Scene.h"

// The kitchen upgrade screen (pushed). Not built yet: createScene() gives a placeholder scene.
class Upgrade : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "Upgrade"; }
};
