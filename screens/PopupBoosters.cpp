/*
 * Supplies the rules, nodes and tap behaviour of the booster slots, keeping no slot state of its
 * own. SlotRule ties each index to its saved count and its chosen flag, while the nodes themselves
 * carry the rest: the count panel's tag says whether a slot is open, and the label's visibility
 * whether it is chosen.
 */
#include "screens/PopupBoosters.h"

#include "screens/PopupCommon.h"
#include "screens/PopupProtocol.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

const BoosterSlotRule& SlotRule(int index) {
    static const BoosterSlotRule rules[3] = {
        {7, "unlock at level 8", "CMN_PlayPop_BoostI1N.png", &Storage::GetBoostNoBurn,
         &Storage::RemoveBoostNoBurn, &IS_NoBurn},
        {13, "unlock at level 14", "CMN_PlayPop_BoostI2N.png", &Storage::GetBoostInstaCook,
         &Storage::RemoveBoostInstaCook, &IS_InstantCooking},
        {16, "unlock at level 17", "CMN_PlayPop_BoostI3N.png", &Storage::GetBoostDoubleCoin,
         &Storage::RemoveBoostDoubleCoin, &IS_DoubleCoin},
    };
    // An index outside 0..2, on either side, gets the third rule instead of reading past the
    // table.
    return rules[index < 0 || index > 2 ? 2 : index];
}

BoosterSlot MakeSlot(Sprite* panel, Vec2 pos, float scale) {
    BoosterSlot slot;
    slot.back = Gen.GetSprite(panel, scale, "Level_BoostPBck.png", pos, 1);
    slot.icon = Gen.GetSprite(slot.back, 1.0f, kLockedIcon, Gen.GetCenter(slot.back), 1);
    slot.panel = Gen.GetSprite(slot.back, 1.0f, kCountPanel, Vec2(85, 20), 2);
    slot.panel->setVisible(false);
    slot.panel->setTag(0);
    slot.count = Gen.createLabel(slot.panel, "0", kFont, Vec2(26, 28), 24, Color3B::white(), 0);
    slot.count->enableOutline(Color4B(0, 0, 0, 150), 2);
    return slot;
}

// Every rule up to the index must pass. At LEVEL 14 the first two slots are open (14 > 7 and 14 >
// 13) and the third is not (14 <= 16).
bool SlotUnlocked(int index) {
    for (int i = 0; i <= index; ++i)
        if (LEVEL <= SlotRule(i).unlockedAbove) return false;
    return true;
}

int SlotCount(int index) {
    return SlotRule(index).owned();
}

void ResetSlotLabels(BoosterSlots& slots) {
    for (BoosterSlot& slot : slots) {
        slot.count->setPosition(Vec2(26, 28));
        slot.count->setScale(1.0f);
    }
}

// The number branch leaves scale and position alone, so a label that last showed "+" needs
// ResetSlotLabels first, or the number appears enlarged and shifted.
void ShowSlotCount(BoosterSlot& slot, int count) {
    if (count == 0) {
        slot.count->setString("+");
        slot.count->setScale(1.5f);
        slot.count->setPosition(Vec2(26, 31));
    } else {
        slot.count->setString(Format("%d", count));
    }
}

// On false, busy is still true and the caller has to clear it. On true, the pulse's callback
// clears it through the captured reference, so the variable must outlive the animation.
bool BeginSlotTap(BoosterSlot& slot, int index, bool& busy) {
    busy = true;
    sfx::Play("BtnClick.mp3");
    if (slot.panel->getTag() == 1 && SlotCount(index) == 0) {
        // None owned: the shop, over the paused kitchen or the map; the slots refresh when it pops.
        press::PressPulse(slot.icon, [&busy] {
            busy = false;
            PushShop(3);
        });
        return true;
    }
    sfx::Play("LockTap.mp3");
    return false;
}

bool ToggleChosen(BoosterSlot& slot, const BoosterSlotRule& rule) {
    // A visible count means not chosen, so the label's visibility is the state being switched.
    // Nothing is spent here; only the flag changes.
    const bool choose = slot.count->isVisible();
    slot.count->setVisible(!choose);
    slot.panel->setTexture(choose ? kChosenPanel : kCountPanel);
    *rule.chosen = choose;
    return choose;
}

Sprite* MakeTooltip(Sprite* panel, Label*& label) {
    Sprite* tooltip = Gen.GetSprite(panel, 0.0f, "CMN_ThtPop.png", ParkPosition, 20);
    label = Gen.createLabel(tooltip, "Unlock at level 20", kFont,
                            Vec2(tooltip->getContentSize().width / 2, 40), 18, kTextBrown, 0);
    label->setDimensions(180, 0);
    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.0f));
    return tooltip;
}

void ShowTooltip(Sprite* tooltip, Vec2 at, float hold) {
    // A tooltip still on show is restarted from scale 0; otherwise the old sequence would go on
    // and shrink the new one early.
    tooltip->stopAllActions();
    tooltip->setScale(0.0f);
    tooltip->setPosition(at);
    tooltip->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.2f, 1.2f)),
                                        DelayTime::create(hold), ScaleTo::create(0.2f, 0.0f)));
}

} // namespace popup
