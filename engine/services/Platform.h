#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TargetPlatform { Android, IOS, Linux, Windows, MacOS };

struct FrameSize {
    float width = 0;
    float height = 0;
};

// What the game asks of the host device and application: the target platform, the window's
// frame size in pixels, the application's version string, opening a web link and dropping unused
// textures. Headless, links are only logged and recorded; the window host installs handlers.
class Platform {
public:
    static Platform& getInstance();
    // Android, 1280 x 720, version "1.0", no handlers, nothing recorded.
    static void resetInstance();

    TargetPlatform targetPlatform() const { return platform_; }
    void setTargetPlatform(TargetPlatform p) { platform_ = p; }

    FrameSize frameSize() const { return frame_; }
    void setFrameSize(float width, float height) { frame_ = {width, height}; }

    const std::string& appVersion() const { return version_; }
    void setAppVersion(std::string version) { version_ = std::move(version); }

    // Logs and records the link; passes it to the URL handler when one is set (its answer is
    // returned), otherwise opens nothing and answers true.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return urls_; }
    void setURLHandler(std::function<bool(const std::string&)> handler) { urlHandler_ = std::move(handler); }

    // Asks the texture cache (when it has installed its handler) to drop textures no node uses;
    // logged and counted either way.
    void removeUnusedTextures();
    int unusedTexturePurges() const { return purges_; }
    void setTexturePurgeHandler(std::function<void()> handler) { purgeHandler_ = std::move(handler); }

private:
    Platform() = default;

    TargetPlatform platform_ = TargetPlatform::Android;
    FrameSize frame_{1280, 720};
    std::string version_ = "1.0";
    std::vector<std::string> urls_;
    std::function<bool(const std::string&)> urlHandler_;
    std::function<void()> purgeHandler_;
    int purges_ = 0;
};

const char* targetPlatformName(TargetPlatform p);

} // namespace engine
