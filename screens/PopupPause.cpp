/*
 * Pauses the kitchen while the player switches sound and music, picks boosters, continues or
 * exits. Show refreshes the slots and sets IS_PAUSE; a slot tap only records a choice in the
 * layer's pauseBoosterState. Continue closes the panel and then runs ResumePlay, which clears
 * IS_PAUSE and spends the recorded choices. Exit hands over to the quit popup without ResumePlay,
 * so nothing is spent on that path and IS_PAUSE is not cleared here.
 */
#include "screens/PopupPause.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

void PausePopup::Build() {
    MakePanel("CMN_PS_Popup.png");
    taps::Route& route = Route(PauseRoute);
    taps::Group& buttons = route.Slot(Buttons);
    exit = Gen.GetSprite(panel, 1.0f, "CMN_PS_Exit.png", Vec2(120, 52), 1);
    continueButton = Gen.GetSprite(panel, 1.0f, "CMN_PS_Cont.png", Vec2(340, 52), 1);
    // Continue is tested before Exit.
    buttons
        .On({continueButton},
            [this] {
                Press(continueButton, PressSound::Click, true, [this] { Close([this] { ResumePlay(); }); });
            })
        .Live();
    buttons
        .On({exit},
            [this] {
                Press(exit, PressSound::Click, true, [this] {
                    HandOver(panel);
                    layer.ShowQuitPopup();
                });
            })
        .Live();
    toggles = MakeToggles(panel, Vec2(230, 360), Vec2(90, 360), Vec2(230, 265), Vec2(90, 265));
    AddToggleTaps(buttons, toggles);
    BuildSlots(route);
}

void PausePopup::BuildSlots(taps::Route& route) {
    // The slots are tested on every touch, after the buttons.
    taps::Group& group = route.Slot(Slots).When([this] { return !slotTapBusy; });
    const Vec2 slotsAt[3] = {{110, 155}, {230, 155}, {350, 155}};
    for (int i = 0; i < 3; ++i) {
        slots[i] = MakeSlot(panel, slotsAt[i], 0.8f);
        group.On({slots[i].icon}, [this, i] { TapSlot(i); }).Live();
    }
    tooltip = MakeTooltip(panel, tooltipLabel);
}

// All three slots are reset first, so a locked slot keeps its reset look and only unlocked ones
// are filled in below.
void PausePopup::RefreshSlots() {
    ResetSlotLabels(slots);
    for (int i = 0; i < 3; ++i) {
        if (!SlotUnlocked(i)) continue;
        BoosterSlot& slot = slots[i];
        const BoosterSlotRule& rule = SlotRule(i);
        slot.icon->setTexture(rule.unlockedImage);
        slot.panel->setVisible(true);
        // Tag 1 marks the slot as unlocked; TapSlot reads it to decide between a choice and the
        // locked tooltip.
        slot.panel->setTag(1);
        if (*rule.chosen) {
            // Already active in this level: shown chosen, and it cannot be changed here.
            slot.count->setVisible(false);
            slot.panel->setTexture(kChosenPanel);
            // Opacity 254 looks the same as 255 but is not Live, so the icon no longer takes taps.
            slot.icon->setOpacity(OpacityState::Used);
        } else {
            slot.count->setVisible(true);
            slot.panel->setTexture(kCountPanel);
            ShowSlotCount(slot, SlotCount(i));
        }
    }
}

void PausePopup::Show() {
    ShowToggleImages(toggles);
    RefreshSlots();
    IS_PAUSE = true;
    Opening opening;
    opening.hasMiddleStep = false;
    Open(std::move(opening));
}

void PausePopup::TapSlot(int index) {
    BoosterSlot& slot = slots[index];
    const BoosterSlotRule& rule = SlotRule(index);
    if (BeginSlotTap(slot, index, slotTapBusy)) return;
    const bool unlocked = slot.panel->getTag() == 1;
    // The slot group is tested only while slotTapBusy is false, so this callback lets the next
    // slot tap in. The code below does not wait for the pulse.
    press::PressPulse(slot.icon, [this] { slotTapBusy = false; });
    if (!unlocked) {
        tooltipLabel->setString(rule.lockedText);
        // A back at (110, 155) puts the tooltip at (110, 215).
        ShowTooltip(tooltip, slot.back->getPosition() + Vec2(0, 60), 0.3f);
        return;
    }
    // Chosen now, spent only when play continues.
    layer.pauseBoosterState[index] =
        ToggleChosen(slot, rule) ? PauseBoosterState::Chosen : PauseBoosterState::NotChosen;
}

void PausePopup::ResumePlay() {
    panel->setTag(PopupTagState::Closed);
    IS_PAUSE = false;
    // The boosters spent and the achievement counts are booked together.
    Storage::Batch batch;
    for (int i = 0; i < 3; ++i) {
        const BoosterSlotRule& rule = SlotRule(i);
        // Both tests matter: a booster that was already active before this pause has its chosen
        // flag set but no Chosen state, and must not be spent here.
        if (!*rule.chosen || layer.pauseBoosterState[i] != PauseBoosterState::Chosen) continue;
        // Moving on to Spent keeps a later pause from charging again: states {0, 1, 0} become {0,
        // 2, 0}, and the next Continue skips slot index 1.
        layer.pauseBoosterState[i] = PauseBoosterState::Spent;
        rule.spend();
        // The first kitchen's achievement row 2 counts boosters used.
        if (TRUCKNO == 1) Storage::AddTotalAchivement(2);
    }
}

} // namespace popup
