/*
 * Forwards C-linkage calls to the galley drawing functions; a pointer from galley_draw_texts holds
 * only until its next call.
 */
#include "app/draw/Drawing.h"

extern "C" {

int galley_draw_screenshot(const char* path) {
    return galley::DrawScreenshot(path) ? 1 : 0;
}

int galley_draw_window(const galley::WindowOptions* options) {
    return galley::PlayInWindow(*options);
}

const char* galley_draw_texts() {
    static std::string texts;
    texts = galley::FrameTexts();
    return texts.c_str();
}
}
