#pragma once

#include "engine/core/Scene.h"

// The lucky spin (pushed). Not built yet: createScene() gives a placeholder scene.
class SpinView : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "SpinView"; }
};
