#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"
#include "foundation/TapRoutes.h"

namespace popup {

// The sound and music switches of the pause and settings popups: each an icon on a back, either
// of them tapped.
struct AudioToggles {
    engine::Sprite* soundBack = nullptr;
    engine::Sprite* soundIcon = nullptr;
    engine::Sprite* musicBack = nullptr;
    engine::Sprite* musicIcon = nullptr;
};

AudioToggles MakeToggles(engine::Sprite* panel, engine::Vec2 soundBack, engine::Vec2 soundIcon,
                         engine::Vec2 musicBack, engine::Vec2 musicIcon);
// The images of the current SOUND and MUSIC.
void ShowToggleImages(const AudioToggles& toggles);
// The switches change at once, with no pulse and no change of the popup's tag; neither is saved.
void AddToggleTaps(taps::Group& group, const AudioToggles& toggles);

} // namespace popup
