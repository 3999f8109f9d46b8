#pragma once

#include "engine/core/Scene.h"

// The shop and the daily reward (pushed). Not built yet: createScene() gives a placeholder scene.
class Purchase : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "Purchase"; }
};
