/*
 * Builds the sound and music switches on a popup's panel, paints them and flips them on a tap.
 * AudioToggles holds sprite pointers and no state: that lives in SOUND and MUSIC, so each tap
 * changes the global first and then repaints from it through ShowToggleImages.
 */
#include "screens/PopupToggles.h"

#include "screens/PopupProtocol.h"

#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Sfx.h"

using namespace engine;

namespace popup {

// The On images are only a start, set without reading SOUND or MUSIC; ShowToggleImages brings them
// into line.
AudioToggles MakeToggles(Sprite* panel, Vec2 soundBack, Vec2 soundIcon, Vec2 musicBack, Vec2 musicIcon) {
    AudioToggles toggles;
    toggles.soundBack = Gen.GetSprite(panel, 1.0f, "CMN_SetOn.png", soundBack, 1);
    toggles.soundIcon = Gen.GetSprite(panel, 1.0f, "CMN_SoundOn.png", soundIcon, 2);
    toggles.musicBack = Gen.GetSprite(panel, 1.0f, "CMN_SetOn.png", musicBack, 1);
    toggles.musicIcon = Gen.GetSprite(panel, 1.0f, "CMN_MusicOn.png", musicIcon, 2);
    return toggles;
}

// Any value other than 1 shows as off.
void ShowToggleImages(const AudioToggles& toggles) {
    toggles.soundBack->setTexture(SOUND == 1 ? "CMN_SetOn.png" : "CMN_SetOff.png");
    toggles.soundIcon->setTexture(SOUND == 1 ? "CMN_SoundOn.png" : "CMN_SoundOff.png");
    toggles.musicBack->setTexture(MUSIC == 1 ? "CMN_SetOn.png" : "CMN_SetOff.png");
    toggles.musicIcon->setTexture(MUSIC == 1 ? "CMN_MusicOn.png" : "CMN_MusicOff.png");
}

void AddToggleTaps(taps::Group& group, const AudioToggles& toggles) {
    // Captured by copy, so the caller's struct may go, but the sprites must live as long as the
    // taps.
    group.On({toggles.soundIcon, toggles.soundBack}, [toggles] {
        sfx::Play("SoundBtnEffect.mp3");
        SOUND = SOUND == 1 ? 0 : 1;
        ShowToggleImages(toggles);
    });
    group.On({toggles.musicIcon, toggles.musicBack}, [toggles] {
        sfx::Play("SoundBtnEffect.mp3");
        if (MUSIC == 1) {
            MUSIC = 0;
            AudioEngine::getInstance().stopAll();
        } else {
            MUSIC = 1;
            StartMusic();
        }
        ShowToggleImages(toggles);
    });
}

} // namespace popup
