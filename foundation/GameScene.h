#pragma once

#include "engine/core/Scene.h"

#include <string>

// The scene every screen's createScene() returns: one scene holding the screen's root layer. It
// takes the layer's class name as its own type name, so the director's scene log reads
// "LoadingScreen -> MainScreen" rather than "Scene -> Scene". (So a search by type name meets the
// scene first and its layer second; tests reach the screen object as the scene's first child or
// with findAs<TheScreen>().)
class GameScene : public engine::Scene {
public:
    // A new auto-released scene holding the layer (a null layer gives an empty scene named "Scene").
    static GameScene* create(engine::Node* rootLayer);

    const char* typeName() const override { return name_.c_str(); }

private:
    std::string name_ = "Scene";
};
