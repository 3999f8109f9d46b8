#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

#include <array>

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

// One booster slot of the play or pause popup.
struct BoosterSlot {
    engine::Sprite* back = nullptr;
    engine::Sprite* icon = nullptr;  // child of the back
    engine::Sprite* panel = nullptr; // count panel, child of the back; tag 1 unlocked, 0 locked
    engine::Label* count = nullptr;  // child of the panel
};
using BoosterSlots = std::array<BoosterSlot, 3>;

// A locked slot on `panel`.
BoosterSlot MakeSlot(engine::Sprite* panel, engine::Vec2 pos, float scale);
// Whether LEVEL opens the slot: each opens only after the one before it.
bool SlotUnlocked(int index);
// Boosters owned for the slot.
int SlotCount(int index);
// The count labels back at their place and size.
void ResetSlotLabels(BoosterSlots& slots);
// The count, or "+" when none is owned.
void ShowSlotCount(BoosterSlot& slot, int count);
// The start of a tap on a slot, the same in both popups: the click and the busy flag; an open slot
// with none owned opens the shop's booster tab after the pulse (true: nothing more to do), any
// other slot gets the lock-tap sound (false).
bool BeginSlotTap(BoosterSlot& slot, int index, bool& busy);
// Switches the slot between chosen and not chosen; true when it is chosen now.
bool ToggleChosen(BoosterSlot& slot, const BoosterSlotRule& rule);

// The tooltip of a popup (parked, scale 0) and its label.
engine::Sprite* MakeTooltip(engine::Sprite* panel, engine::Label*& label);
// Pops the tooltip up at `at`, holds it `hold` seconds and hides it.
void ShowTooltip(engine::Sprite* tooltip, engine::Vec2 at, float hold);

} // namespace popup
