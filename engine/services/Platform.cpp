#include "engine/services/Platform.h"

#include "engine/services/Log.h"

#include <memory>

namespace engine {

namespace {

std::unique_ptr<Platform>& instanceSlot() {
    static std::unique_ptr<Platform> slot;
    return slot;
}

} // namespace

Platform& Platform::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new Platform());
    return *slot;
}

void Platform::resetInstance() {
    instanceSlot().reset(new Platform());
}

bool Platform::openURL(const std::string& url) {
    urls_.push_back(url);
    Log::info("platform", "open URL " + url);
    if (urlHandler_) return urlHandler_(url);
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
