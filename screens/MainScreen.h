#pragma once

#include "engine/core/Scene.h"

// The main menu. Not built yet: createScene() gives a placeholder scene.
class MainScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    const char* typeName() const override { return "MainScreen"; }
};
