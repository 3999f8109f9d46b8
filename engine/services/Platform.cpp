/*
 * Records requests to open URLs and purge textures, logs them and passes each to its handler when
 * one is set. Record and log line come first, so they remain even when the handler refuses or
 * throws.
 */
#include "engine/services/Platform.h"

#include "engine/services/Log.h"
#include "engine/services/ServiceInstance.h"

namespace engine {

Platform& Platform::getInstance() {
    return ServiceInstance<Platform>::get([] { return new Platform(); });
}

void Platform::resetInstance() {
    ServiceInstance<Platform>::reset([] { return new Platform(); });
}

bool Platform::openURL(const std::string& url) {
    urls_.push_back(url);
    Log::info("platform", "open URL " + url);
    if (urlHandler_) return urlHandler_(url);
    // Without a handler the URL counts as opened; with one, the handler's answer is the result.
    return true;
}

void Platform::removeUnusedTextures() {
    ++purges_;
    Log::info("platform", "remove unused textures");
    if (purgeHandler_) purgeHandler_();
}

const char* targetPlatformName(TargetPlatform p) {
    switch (p) {
    case TargetPlatform::Android:
        return "android";
    case TargetPlatform::IOS:
        return "ios";
    case TargetPlatform::Linux:
        return "linux";
    case TargetPlatform::Windows:
        return "windows";
    case TargetPlatform::MacOS:
        return "macos";
    }
    return "unknown";
}

} // namespace engine
