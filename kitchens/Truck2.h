#pragma once

#include "engine/core/Scene.h"

// The burger kitchen. Not built yet: createScene() gives a placeholder scene.
class Truck2 : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "Truck2"; }
};
