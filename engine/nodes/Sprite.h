#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <string>

namespace engine {

// A node that shows one image, or nothing (an empty holder).
//
// Its content size is the image's size from the asset catalogue (AssetCatalogue::imageSize), so
// hit tests against its bounding box follow the catalogued art; an empty sprite has size 0 x 0.
// The anchor starts at the centre (0.5, 0.5). Swapping the image (setTexture / setSpriteFrame)
// also sets the content size to the new image's size.
class Sprite : public Node {
public:
    // Sprite of the image; never null (an unknown image gets the catalogue's default size).
    static Sprite* create(const std::string& imageName);
    // Empty sprite: no image, content size 0.
    static Sprite* create();
    // Aliases in the usual engine spellings.
    static Sprite* createWithSpriteFrameName(const std::string& imageName) { return create(imageName); }

    Sprite();
    const char* typeName() const override { return "Sprite"; }
    bool init() override;
    bool init(const std::string& imageName);

    // Shows another image (empty name: no image) and takes its size as the content size.
    void setTexture(const std::string& imageName);
    void setSpriteFrame(const std::string& imageName) { setTexture(imageName); }
    const std::string& getImageName() const { return imageName_; }
    const std::string& getTexture() const { return imageName_; }
    bool hasImage() const { return !imageName_.empty(); }
    // Counts the calls of setTexture: what shows an image tells by it whether anyone else swapped
    // the image since it last looked.
    std::uint64_t textureChanges() const { return textureChanges_; }

    // Mirroring flags of the drawn image (they do not change the node's transform or scale).
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    void setFlipX(bool flipped) { setFlippedX(flipped); }

private:
    std::string imageName_;
    std::uint64_t textureChanges_ = 0;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

} // namespace engine
