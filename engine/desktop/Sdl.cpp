/*
 * Starts SDL_ttf and SDL_image for the first holder and closes them after the last. A failed font
 * start is remembered, so that fontsReady() reports it and TTF_Quit is skipped.
 */
#include "engine/desktop/Sdl.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

namespace engine::desktop {

namespace {
int g_holders = 0;
bool g_ttfReady = false;
} // namespace

void SdlDeleter::operator()(TTF_Font* f) const {
    TTF_CloseFont(f);
}

SdlLibraries::SdlLibraries() {
    if (g_holders++ > 0) return;
    g_ttfReady = TTF_Init() == 0;
    IMG_Init(IMG_INIT_PNG);
}

SdlLibraries::~SdlLibraries() {
    if (--g_holders > 0) return;
    IMG_Quit();
    if (g_ttfReady) TTF_Quit();
    g_ttfReady = false;
}

bool SdlLibraries::fontsReady() const {
    return g_ttfReady;
}

} // namespace engine::desktop
