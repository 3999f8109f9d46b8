#pragma once

#include "screens/PopupBoosters.h"
#include "screens/PopupProtocol.h"

#include <array>

namespace popup {

// The play popup: level, target, extra rule and customers or time, the three start-booster slots,
// Play (into the kitchen of TRUCKNO) and Upgrade (the upgrade screen, pushed).
class PlayPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    // For LEVEL of TRUCKNO; popupOpen = 1.
    void Show();
    // The booster slots show the current counts; a slot the level does not open is locked again.
    void RefreshSlots();
    // Tutorial steps 1..4 (see PopupManager::ShowIndication).
    void ShowIndication(int step);

    engine::Sprite* playButton = nullptr;
    engine::Sprite* upgradeButton = nullptr;
    BoosterSlots slots{};

private:
    // The groups of the popup's route.
    enum Group { Buttons, Slots, Icons };

    void BuildRewards();
    void BuildTargetIcons(taps::Route& route);
    void BuildButtons(taps::Route& route);
    void BuildSlots(taps::Route& route);
    void LayOutIcons(int extraTarget);
    void ShowTargets();
    void TapSlot(int index);
    void TapTargetIcon(int which);
    void StartLevel();

    bool slotTapBusy = false;
    bool tooltipBusy = false;
    engine::Label* title = nullptr;
    engine::Sprite* targetIcon = nullptr;
    engine::Label* targetNumber = nullptr;
    engine::Sprite* customerIcon = nullptr; // customers, or the clock on a timed level
    engine::Label* customerNumber = nullptr;
    engine::Sprite* extraTargetIcon = nullptr; // hidden and parked without an extra rule
    std::array<engine::Sprite*, 2> dividers{};
    engine::Sprite* upgradeBadge = nullptr;
    engine::Sprite* close = nullptr;
    engine::Sprite* tooltip = nullptr;
    engine::Label* tooltipLabel = nullptr;
};

} // namespace popup
