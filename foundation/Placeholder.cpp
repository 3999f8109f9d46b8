/*
 * Fills in a layer that has no content yet: it gets a caption built from its own typeName(), a
 * back-key listener when asked for, and is then wrapped in a scene for the caller.
 */
#include "foundation/Placeholder.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "foundation/GameScene.h"
#include "foundation/GeneratorClass2.h"

#include <string>

engine::Scene* PlaceholderScene(engine::Layer* layer, PlaceholderBack back) {
    Gen.createLabel(layer, std::string(layer->typeName()) + " (not built yet)",
                    "fonts/POETSENONE-REGULAR.ttf", engine::Vec2(512.0f, 384.0f), 40.0f,
                    engine::Color3B::white(), 1);
    if (back == PlaceholderBack::Pop) {
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [](int key) {
            // Keys other than Back are ignored here.
            if (key == engine::KeyCode::Back) engine::Director::getInstance()->popScene();
        };
        engine::Director::getInstance()->getEventDispatcher()->addListener(keys, layer);
    }
    return GameScene::create(layer);
}
