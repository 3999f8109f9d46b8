/*
 * Passes link handling and the frame size on to the Platform singleton. The installed handler
 * prints a link or hands it to the given function, then returns true so that the link counts as
 * opened.
 */
#include "engine/desktop/PlatformHooks.h"

#include "engine/services/Platform.h"

#include <cstdio>

namespace engine::desktop::platform {

void reportUrlsInstead(std::function<void(const std::string& url)> print) {
    Platform::getInstance().setURLHandler([print = std::move(print)](const std::string& url) {
        if (print) {
            print(url);
        } else {
            std::printf("[url] %s (not opened on the desktop)\n", url.c_str());
            std::fflush(stdout);
        }
        return true;
    });
}

void stopReportingUrls() {
    Platform::getInstance().setURLHandler(nullptr);
}

void setFrameSize(float width, float height) {
    Platform::getInstance().setFrameSize(width, height);
}

} // namespace engine::desktop::platform
