/*
 * Keeps the process-wide application in one owning pointer that both classes reach through
 * owned(), beside the recorded GL attributes; the platform query goes to the platform service.
 */
#include "engine/core/Application.h"

#include "engine/services/Platform.h"

namespace engine {

namespace {
GLContextAttrs g_glAttrs;
std::unique_ptr<Application>& owned() {
    // The holder is never deleted, so static destruction at exit does not destroy the application.
    static std::unique_ptr<Application>* app = new std::unique_ptr<Application>();
    return *app;
}
} // namespace

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_glAttrs = attrs;
}
GLContextAttrs Application::getGLContextAttrs() {
    return g_glAttrs;
}
Application* Application::getInstance() {
    return owned().get();
}

void ApplicationOwner::set(std::unique_ptr<Application> app) {
    owned() = std::move(app);
}
Application* ApplicationOwner::get() {
    return owned().get();
}

std::unique_ptr<Application> ApplicationOwner::replace(std::unique_ptr<Application> app) {
    std::unique_ptr<Application> previous = std::move(owned());
    owned() = std::move(app);
    return previous;
}

void ApplicationOwner::reset() {
    // Emptying the holder first makes getInstance() return null while the application's destructor
    // runs.
    std::unique_ptr<Application> previous = std::move(owned());
    previous.reset();
}

TargetPlatform Application::getTargetPlatform() {
    return Platform::getInstance().targetPlatform();
}

} // namespace engine
