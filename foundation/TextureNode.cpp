/*
 * Wraps one sprite in a node and moves the node rather than the sprite; JumpToPosition ends by
 * removing the node, so a plain pointer kept to it may dangle afterwards.
 */
#include "foundation/TextureNode.h"

#include "engine/core/Action.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"

TextureNode* TextureNode::create(const std::string& file, engine::Vec2 pos) {
    TextureNode* node = engine::make<TextureNode>();
    node->sprite = Gen.GetSprite(node, 0.8f, file, engine::Vec2(0.0f, 0.0f));
    node->setPosition(pos);
    return node;
}

void TextureNode::JumpToPosition(engine::Vec2 pos) {
    runAction(engine::Sequence::create(engine::JumpTo::create(0.3f, pos, 50.0f, 1),
                                       engine::DelayTime::create(0.1f), engine::RemoveSelf::create(true)));
}
