#pragma once

#include <string>

namespace galley {

// Renders the frame on screen now (the director's running scene, both during a fade) offscreen and
// writes it as a PNG at the view's frame size (1024 x 768 without a view). Real images come from
// the asset folder when one is set, otherwise placeholders are drawn. Needs no display. False, with
// a message on standard error, when the file cannot be written.
bool SaveScreenshot(const std::string& path);

// The texts the frame on screen now shows, drawn as for a screenshot: {"texts": [{"text", "box":
// [x, y, w, h] in the frame's pixels, "caption" (a placeholder's) or not, "hidden", "clipped"}],
// "faults": [...]}, the faults being texts that overlap or are cut (SceneRenderer::textFaults).
// An empty object, with a message on standard error, when nothing can be drawn.
std::string DrawnTexts();

} // namespace galley
