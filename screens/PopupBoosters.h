#pragma once

// The three start boosters of the play and pause popups' slots.
namespace popup {

struct BoosterSlotRule {
    int unlockedAbove;         // the slot is open when LEVEL is above this
    const char* lockedText;    // the tooltip of a locked slot
    const char* unlockedImage; // the icon of an open slot
    int (*owned)();            // saved count
    void (*spend)();           // takes one away
    bool* chosen;              // the flag that tells the kitchen to consume it
};

// Slot 1 no-burn, 2 instant cook, 3 double coins.
const BoosterSlotRule& SlotRule(int index);

inline constexpr const char* kLockedIcon = "CMN_LP_BoostQMark.png";
inline constexpr const char* kCountPanel = "LevelBoostLabelPanel.png";
inline constexpr const char* kChosenPanel = "CMN_LBLabelPanelS.png";

} // namespace popup
