#pragma once

#include "engine/Forward.h"
#include "engine/core/Node.h"

#include <string>

// A node that shows one sprite (at scale 0.8, centred on the node) and can hop to a point and
// then remove itself.
class TextureNode : public engine::Node {
public:
    // A new auto-released node at pos.
    static TextureNode* create(const std::string& file, engine::Vec2 pos);

    const char* typeName() const override { return "TextureNode"; }
    // Jumps to pos over 0.3 s (one jump, height 50), waits 0.1 s and removes itself (with cleanup).
    void JumpToPosition(engine::Vec2 pos);

    engine::Sprite* sprite = nullptr;
};
