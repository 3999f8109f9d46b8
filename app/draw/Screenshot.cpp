/*
 * Renders the game offscreen to an image file, at the view's own frame size when there is a usable
 * one.
 */
#include "app/draw/Drawing.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Director.h"
#include "engine/desktop/Offscreen.h"

#include <cmath>
#include <iostream>

namespace galley {

bool DrawScreenshot(const std::string& path) {
    int width = 1024, height = 768;
    if (const engine::View* view = engine::Director::getInstance()->getView()) {
        const engine::Size frame = view->getFrameSize();
        // A side outside 1 to 8192 keeps the 1024 x 768 default for both; NaN fails these
        // comparisons too.
        if (frame.width >= 1 && frame.height >= 1 && frame.width <= 8192 && frame.height <= 8192) {
            width = static_cast<int>(std::lround(frame.width));
            height = static_cast<int>(std::lround(frame.height));
        }
    }
    const std::string& assets = engine::AssetCatalogue::instance().assetFolder();
    if (!engine::desktop::saveScreenshot(path, width, height, assets)) {
        std::cerr << "galley: cannot write the screenshot " << path << "\n";
        return false;
    }
    return true;
}

} // namespace galley
