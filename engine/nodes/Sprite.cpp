/*
 * Shows one image by name, with every image change going through setTexture so that name, content
 * size and change count stay in step.
 */
#include "engine/nodes/Sprite.h"

#include "engine/assets/AssetCatalogue.h"

namespace engine {

Sprite* Sprite::create(const std::string& imageName) {
    return makeInit<Sprite>(imageName);
}

Sprite* Sprite::create() {
    return makeInit<Sprite>();
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Sprite::init() {
    setTexture("");
    return true;
}

bool Sprite::init(const std::string& imageName) {
    setTexture(imageName);
    return true;
}

void Sprite::setTexture(const std::string& imageName) {
    // Counts even when the name is unchanged, and init's own call counts too.
    ++textureChanges_;
    imageName_ = imageName;
    setContentSize(imageName_.empty() ? Size() : AssetCatalogue::instance().imageSize(imageName_));
}

} // namespace engine
