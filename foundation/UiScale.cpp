/*
 * Picks a device scale from the platform and window width, then applies it to a scene's root
 * layer. The two functions share only the state iPhone5 and DeviceScale, so ChooseUiScale has to
 * run before the first ApplyUiScale.
 */
#include "foundation/UiScale.h"

#include "engine/core/Node.h"
#include "foundation/GameState.h"

#include <cmath>

void ChooseUiScale(engine::TargetPlatform platform, float frameWidthPixels) {
    const bool phone = platform == engine::TargetPlatform::Android || platform == engine::TargetPlatform::IOS;
    if (!phone) {
        iPhone5 = false;
        DeviceScale = 0.8f;
        return;
    }
    iPhone5 = true;
    // Truncated to whole pixels; a NaN or negative width counts as a narrow screen.
    const bool wide = std::isfinite(frameWidthPixels) ? std::trunc(frameWidthPixels) >= kWideScreenPixels
                                                      : frameWidthPixels > 0.0f;
    // A width of 1799.9 truncates to 1799 and gives class 1 at 0.8, while 1800 gives class 2 at
    // 0.7.
    SCALE_TYPE = wide ? 2 : 1;
    DeviceScale = wide ? 0.7f : 0.8f;
}

void ApplyUiScale(engine::Node* rootLayer, float narrowExtra) {
    if (iPhone5) {
        if (rootLayer) rootLayer->setScaleX(DeviceScale);
        ChangeX = 0;
        ChangeY = 0;
    } else {
        if (rootLayer) rootLayer->setScale(DeviceScale + narrowExtra);
        ChangeX = 100;
        ChangeY = 100;
    }
}
