/*
 * Draws the current frame offscreen, either into an image file or into a JSON list of the texts
 * drawn. Both paths take their size from the director's view through FrameSize and their asset
 * folder from the catalogue, so list and screenshot agree on the frame's dimensions. Failures are
 * reported on standard error as well as in the return value.
 */
#include "app/draw/Drawing.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Director.h"
#include "engine/desktop/Offscreen.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>

namespace galley {

namespace {

// The view's frame size (1024 x 768 without a view).
void FrameSize(int& width, int& height) {
    width = 1024, height = 768;
    if (const engine::View* view = engine::Director::getInstance()->getView()) {
        const engine::Size frame = view->getFrameSize();
        // Both sides must pass, or the default pair stays whole: 9000 x 5400 gives 1024 x 768,
        // while 1280 x 767.6 rounds to 1280 x 768. A NaN side fails these comparisons too.
        if (frame.width >= 1 && frame.height >= 1 && frame.width <= 8192 && frame.height <= 8192) {
            width = static_cast<int>(std::lround(frame.width));
            height = static_cast<int>(std::lround(frame.height));
        }
    }
}

} // namespace

std::string FrameTexts() {
    int width = 0, height = 0;
    FrameSize(width, height);
    engine::desktop::Offscreen offscreen(width, height);
    if (!offscreen.ok()) {
        std::cerr << "galley: cannot draw the frame to list its texts\n";
        // Without the "texts" and "faults" keys, so a failed draw differs from a frame that has no
        // text.
        return "{}";
    }
    offscreen.renderer().setAssetFolder(engine::AssetCatalogue::instance().assetFolder());
    offscreen.renderFrame();
    using engine::desktop::SceneRenderer;
    const std::vector<SceneRenderer::DrawnText>& drawn = offscreen.renderer().drawnTexts();
    nlohmann::json texts = nlohmann::json::array();
    for (const SceneRenderer::DrawnText& t : drawn)
        texts.push_back({{"text", t.text},
                         {"box", {t.box.x, t.box.y, t.box.w, t.box.h}},
                         {"caption", t.caption},
                         {"hidden", t.hidden},
                         {"clipped", t.clipped}});
    return nlohmann::json{{"texts", texts}, {"faults", SceneRenderer::textFaults(drawn)}}.dump();
}

bool DrawScreenshot(const std::string& path) {
    int width = 0, height = 0;
    FrameSize(width, height);
    const std::string& assets = engine::AssetCatalogue::instance().assetFolder();
    if (!engine::desktop::saveScreenshot(path, width, height, assets)) {
        std::cerr << "galley: cannot write the screenshot " << path << "\n";
        return false;
    }
    return true;
}

} // namespace galley
