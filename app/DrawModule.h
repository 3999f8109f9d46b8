#pragma once

namespace galley {

struct WindowOptions;

// The drawing module (window and screenshots, see app/draw/Drawing.h), loaded on first use. The
// galley command defines SaveScreenshot and RunWindow by calling into it, so a run that draws
// nothing starts without SDL. It is looked for beside the galley executable, then where the
// install puts it; null, with a message on standard error, when it cannot be loaded.
struct DrawModule {
    int (*screenshot)(const char* path) = nullptr;
    int (*window)(const WindowOptions* options) = nullptr;
    // The frame's texts as JSON (see DrawnTexts); the text lives until the next call.
    const char* (*texts)() = nullptr;
};
const DrawModule* LoadDrawModule();

} // namespace galley
