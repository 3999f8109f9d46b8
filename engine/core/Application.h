#pragma once

#include <memory>

namespace engine {

enum class TargetPlatform;

// GL context attributes an application asks for (recorded only).
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// Base of the game's application object. The host (window loop or headless driver) calls
// initGLContextAttrs() then applicationDidFinishLaunching() once, and the background / foreground
// hooks when the app is sent away and brought back.
class Application {
public:
    virtual ~Application() = default;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void initGLContextAttrs() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    // The platform the game was built for: the platform service's setting (Android by default).
    static TargetPlatform getTargetPlatform();

    // The process-wide application ("the" application), or null.
    static Application* getInstance();
};

// Process-wide owner of the application object.
class ApplicationOwner {
public:
    // Takes ownership, destroying any previous application.
    static void set(std::unique_ptr<Application> app);
    static Application* get();
    // Installs a new application and hands back the previous one (null if none).
    static std::unique_ptr<Application> replace(std::unique_ptr<Application> app);
    // Destroys the application, if any.
    static void reset();
};

} // namespace engine
