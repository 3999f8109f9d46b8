#pragma once

#include "app/WindowMode.h"

#include <string>

// The drawing half of galley: the window and the screenshots, on SDL and its libraries. It is built
// as a module of its own, loaded by the galley command the first time something is drawn (see
// app/DrawModule.h), so that a headless run that draws nothing never loads SDL. The module uses the
// engine, the game and the driver of the galley process that loads it.
namespace galley {

// What SaveScreenshot and RunWindow do, inside the module.
bool DrawScreenshot(const std::string& path);
std::string FrameTexts();
int PlayInWindow(const WindowOptions& options);

} // namespace galley

// The module's entry points, looked up by name when it is loaded.
extern "C" {
int galley_draw_screenshot(const char* path);
int galley_draw_window(const galley::WindowOptions* options);
const char* galley_draw_texts();
}
