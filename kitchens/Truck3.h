#pragma once

#include "engine/core/Scene.h"

// The noodle kitchen. Not built yet: createScene() gives a placeholder scene.
class Truck3 : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "Truck3"; }
};
