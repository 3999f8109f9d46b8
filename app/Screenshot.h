#pragma once

#include <string>

namespace galley {

// Renders the frame on screen now (the director's running scene, both during a fade) offscreen and
// writes it as a PNG at the view's frame size (1024 x 768 without a view). Real images come from
// the asset folder when one is set, otherwise placeholders are drawn. Needs no display. False, with
// a message on standard error, when the file cannot be written.
bool SaveScreenshot(const std::string& path);

} // namespace galley
