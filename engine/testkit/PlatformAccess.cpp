/*
 * Passes plain floats and strings to and from the services' Platform singleton, which is looked up
 * again at each use, so nothing here holds an instance across reset().
 */
#include "engine/testkit/PlatformAccess.h"

#include "engine/services/Platform.h"

namespace engine::testkit::platform_access {

void reset() {
    Platform::resetInstance();
}

void setFrameSize(float width, float height) {
    Platform::getInstance().setFrameSize(width, height);
}

float frameWidth() {
    return Platform::getInstance().frameSize().width;
}

float frameHeight() {
    return Platform::getInstance().frameSize().height;
}

const std::vector<std::string>& openedUrls() {
    return Platform::getInstance().openedURLs();
}

} // namespace engine::testkit::platform_access
