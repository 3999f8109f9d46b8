#pragma once

#include "engine/core/Node.h"

namespace engine {

// Design resolution of the game: the content size of every layer and scene.
inline constexpr float kDesignWidth = 1024.0f;
inline constexpr float kDesignHeight = 768.0f;

// A full-screen container: content size 1024 x 768, anchor (0.5, 0.5) ignored for position (the
// position is the bottom-left corner) yet used as the centre of scaling and rotation. A layer at
// position (0, 0) scaled by (sx, sy) maps (x, y) to (512 + (x - 512) sx, 384 + (y - 384) sy).
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    const char* typeName() const override { return "Layer"; }
};

// A layer with a plain colour (colour and opacity are the node's own).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color = Color4B(0, 0, 0, 0));
    static LayerColor* create(const Color4B& color, float width, float height);
    explicit LayerColor(const Color4B& color = Color4B(0, 0, 0, 0));
    const char* typeName() const override { return "LayerColor"; }
};

// The root of a screen. Same geometry as Layer.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
    const char* typeName() const override { return "Scene"; }
};

} // namespace engine
