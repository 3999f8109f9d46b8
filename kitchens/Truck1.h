#pragma once

#include "engine/core/Scene.h"

// The bread and juice kitchen. Not built yet: createScene() gives a placeholder scene.
class Truck1 : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "Truck1"; }
};
