/*
 * Opens the shared library that draws when something first asks for it, and forwards calls through
 * function pointers looked up by name. The public calls go through LoadDrawModule, whose static
 * result lasts for the life of the process, a failure included, so the search and its message
 * happen at most once. A missing module then becomes the call's own failure value: false, an empty
 * JSON object or 1.
 */
#include "app/DrawModule.h"

#include "app/Screenshot.h"
#include "app/WindowMode.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#ifndef GALLEY_DRAW_MODULE
#define GALLEY_DRAW_MODULE "galley-draw.so"
#endif
#ifndef GALLEY_INSTALLED_DRAW_MODULE
#define GALLEY_INSTALLED_DRAW_MODULE "../lib/galley/galley-draw.so"
#endif

namespace galley {

namespace {

std::vector<std::string> Candidates() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {GALLEY_DRAW_MODULE};
    const std::filesystem::path dir = exe.parent_path();
    return {(dir / GALLEY_DRAW_MODULE).string(),
            (dir / GALLEY_INSTALLED_DRAW_MODULE).lexically_normal().string()};
}

DrawModule Load() {
    DrawModule module;
    std::string errors;
    for (const std::string& path : Candidates()) {
        std::error_code ec;
        // A missing file adds no text to errors, which lets the last message tell a module that is
        // absent from one that will not load.
        if (!std::filesystem::exists(path, ec)) continue;
        // RTLD_NOW makes an unresolved symbol fail here, not in the middle of drawing.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            errors += std::string("\n  ") + dlerror();
            continue;
        }
        module.screenshot = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "galley_draw_screenshot"));
        module.window = reinterpret_cast<int (*)(const WindowOptions*)>(dlsym(handle, "galley_draw_window"));
        // Optional: a module without this entry point still loads, and DrawnTexts tests for it.
        module.texts = reinterpret_cast<const char* (*)()>(dlsym(handle, "galley_draw_texts"));
        if (module.screenshot && module.window) return module;
        errors += "\n  " + path + " has not the drawing entry points";
        // Clears a half-found module, since LoadDrawModule looks at screenshot alone to tell
        // success.
        module = DrawModule{};
    }
    std::cerr << "galley: cannot load the drawing module " << GALLEY_DRAW_MODULE
              << " (window and screenshots)"
              << (errors.empty() ? ": it is not beside galley nor installed" : ":") << errors << "\n";
    return module;
}

} // namespace

const DrawModule* LoadDrawModule() {
    static const DrawModule module = Load();
    return module.screenshot ? &module : nullptr;
}

bool SaveScreenshot(const std::string& path) {
    const DrawModule* module = LoadDrawModule();
    return module && module->screenshot(path.c_str()) != 0;
}

std::string DrawnTexts() {
    const DrawModule* module = LoadDrawModule();
    if (!module || !module->texts) {
        std::cerr << "galley: the drawing module cannot list the frame's texts\n";
        return "{}";
    }
    return module->texts();
}

int RunWindow(const WindowOptions& options) {
    const DrawModule* module = LoadDrawModule();
    return module ? module->window(&options) : 1;
}

} // namespace galley
