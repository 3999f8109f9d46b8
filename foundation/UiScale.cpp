#include "foundation/UiScale.h"

#include "engine/core/Node.h"
#include "engine/services/Platform.h"
#include "foundation/GameState.h"

#include <cmath>

bool HostIsPhonePlatform() {
    const engine::TargetPlatform platform = engine::Platform::getInstance().targetPlatform();
    return platform == engine::TargetPlatform::Android || platform == engine::TargetPlatform::IOS;
}

float HostFrameWidth() {
    return engine::Platform::getInstance().frameSize().width;
}

float HostFrameHeight() {
    return engine::Platform::getInstance().frameSize().height;
}

void ChooseUiScale(bool phonePlatform, float frameWidthPixels) {
    if (!phonePlatform) {
        iPhone5 = false;
        DeviceScale = 0.8f;
        return;
    }
    iPhone5 = true;
    // Truncated to whole pixels; a NaN or negative width counts as a narrow screen.
    const bool wide = std::isfinite(frameWidthPixels) ? std::trunc(frameWidthPixels) >= kWideScreenPixels
                                                      : frameWidthPixels > 0.0f;
    SCALE_TYPE = wide ? 2 : 1;
    DeviceScale = wide ? 0.7f : 0.8f;
}

void ApplyUiScale(engine::Node* rootLayer) {
    if (iPhone5) {
        if (rootLayer) rootLayer->setScaleX(DeviceScale);
        ChangeX = 0;
        ChangeY = 0;
    } else {
        if (rootLayer) rootLayer->setScale(DeviceScale);
        ChangeX = 100;
        ChangeY = 100;
    }
}
