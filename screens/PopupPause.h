#pragma once

#include "screens/PopupBoosters.h"
#include "screens/PopupProtocol.h"
#include "screens/PopupToggles.h"

namespace popup {

// The pause popup: sound and music switches, the start boosters once more (chosen here, spent when
// play continues), Continue, and Exit to the quit confirmation. IS_PAUSE = 1 while it shows.
class PausePopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show();
    // The slots show the current counts and choices; a booster already chosen cannot change here.
    void RefreshSlots();

    BoosterSlots slots{};

private:
    // The groups of the popup's route.
    enum Group { Buttons, Slots };

    void BuildSlots(taps::Route& route);
    void TapSlot(int index);
    void ResumePlay();

    bool slotTapBusy = false;
    engine::Sprite* exit = nullptr;
    engine::Sprite* continueButton = nullptr;
    AudioToggles toggles;
    engine::Sprite* tooltip = nullptr;
    engine::Label* tooltipLabel = nullptr;
};

} // namespace popup
