/*
 * Builds the scene around a screen's root layer and names it after that layer.
 */
#include "foundation/GameScene.h"

GameScene* GameScene::create(engine::Node* rootLayer) {
    GameScene* scene = engine::make<GameScene>();
    if (rootLayer) {
        scene->name_ = rootLayer->typeName();
        scene->addChild(rootLayer);
    }
    return scene;
}
