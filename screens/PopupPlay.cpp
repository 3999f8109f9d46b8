// The play popup: level, target, extra rule and customers or time, the three start-booster slots,
// Play (into the kitchen of TRUCKNO) and Upgrade (the upgrade screen, pushed).
#include "screens/PopupManager.h"

#include "screens/PopupBoosters.h"
#include "screens/PopupCommon.h"

#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"

using namespace engine;
using namespace popup;

namespace popup {

// Builds the play popup's nodes, fills them from LEVEL and TRUCKNO at each opening, and handles
// its taps. BuildPlayPopup has to run before ShowPlayPopup, which only changes nodes that already
// exist. Taps pass through the route's groups, whose conditions read shared flags such as
// tooltipBusy, boosterTapBusy and the two HINT flags. A booster slot keeps its state in its nodes:
// the panel's tag tells whether it is unlocked, and the count label's visibility whether it is
// chosen, mirrored in the rule's chosen flag. StartLevel ends a running tutorial, checks the lives
// and switches to the kitchen scene.
const BoosterSlotRule& SlotRule(int index) {
    // Static because callers keep a reference into the table after the call returns. The first
    // number is exclusive: 7 keeps the slot locked through level 7 and opens it at level 8, as its
    // text says.
    static const BoosterSlotRule rules[3] = {
        {7, "unlock at level 8", "CMN_PlayPop_BoostI1N.png", &Storage::GetBoostNoBurn,
         &Storage::RemoveBoostNoBurn, &IS_NoBurn},
        {13, "unlock at level 14", "CMN_PlayPop_BoostI2N.png", &Storage::GetBoostInstaCook,
         &Storage::RemoveBoostInstaCook, &IS_InstantCooking},
        {16, "unlock at level 17", "CMN_PlayPop_BoostI3N.png", &Storage::GetBoostDoubleCoin,
         &Storage::RemoveBoostDoubleCoin, &IS_DoubleCoin},
    };
    // An index outside 0 to 2 falls back to the last row, so both -1 and 3 give the double coin
    // rule instead of reading outside the table.
    return rules[index < 0 || index > 2 ? 2 : index];
}

} // namespace popup

namespace {

// Places for a level without an extra rule. LayOutPlayIcons needs them again to bring the icons
// back after a level with three icons has moved them sideways; the y stays the same in both
// layouts.
constexpr Vec2 kTargetIconAt{123, 345};
constexpr Vec2 kCustomerIconAt{368, 345};
constexpr float kDividerX = 275;
constexpr float kIconY = 345;

// The tutorial level of each booster slot and the tutorial step that opens on it.
struct BoosterTutorial {
    // The first level on which the slot is open: 8 follows the 7 in SlotRule, 14 the 13 and 17 the
    // 16. The two tables have to change together.
    int level;
    // Passed to ShowIndication. Step 2 is not in the table because TapPlaySlot shows it once a
    // slot has been tapped.
    int step;
    // Settings key that StartLevel sets to true when this level is started with the tutorial on.
    const char* savedKey;
};
constexpr BoosterTutorial kBoosterTutorials[] = {
    {8, 1, "HINT_BOOST1"},
    {14, 3, "HINT_BOOST2"},
    {17, 4, "HINT_BOOST3"},
};

// The last of the first four levels of each kitchen, on which the Upgrade button is not offered.
bool IsFirstLevelsOfKitchen(int level, int truck) {
    // Only the upper bound is tested, so LEVEL is expected to belong to the given truck. For truck
    // 2, level 24 gives true and level 25 gives false; a truck without a case gives false at any
    // level.
    switch (truck) {
    case 1:
        return level <= 4;
    case 2:
        return level <= 24;
    case 3:
        return level <= 64;
    default:
        return false;
    }
}

std::string TargetIconImage(int levelType) {
    switch (levelType) {
    case LevelType::DishesServed:
        return "CMN_PlayPop_TIcon2.png";
    case LevelType::Likes:
        return "CMN_PlayPop_TIcon4.png";
    // Coins has no case of its own: it shares this image with any unknown type, while
    // TargetTooltip gives an unknown type an empty text.
    default:
        return "CMN_PlayPop_TIcon1.png";
    }
}

const char* TargetTooltip(int levelType) {
    switch (levelType) {
    case LevelType::Coins:
        return "Coins to collect";
    case LevelType::DishesServed:
        return "Dishes to serve";
    case LevelType::Likes:
        return "Likes to receive";
    default:
        return "";
    }
}

const char* ExtraTargetTooltip(int extra) {
    switch (extra) {
    case ExtraTarget::NoBurntFood:
        return "Food should not burn";
    case ExtraTarget::NoLostCustomer:
        return "Dont loose customer";
    case ExtraTarget::NoDustbin:
        return "Dont use Dustbin";
    default:
        return "";
    }
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------------

PopupManager::BoosterSlot PopupManager::MakeSlot(Sprite* panel, Vec2 pos, float scale) {
    // The slot starts locked, with the lock icon, a hidden count panel and tag 0. RefreshPlaySlots
    // has to run before a slot can look or act unlocked.
    BoosterSlot slot;
    slot.back = Gen.GetSprite(panel, scale, "Level_BoostPBck.png", pos, 1);
    // Icon and count panel are children of the back sprite, so their positions are relative to it
    // and they follow its scale.
    slot.icon = Gen.GetSprite(slot.back, 1.0f, kLockedIcon, Gen.GetCenter(slot.back), 1);
    slot.panel = Gen.GetSprite(slot.back, 1.0f, kCountPanel, Vec2(85, 20), 2);
    slot.panel->setVisible(false);
    // The tag is the slot's unlocked flag, 0 for locked and 1 for unlocked. RefreshPlaySlots
    // writes it and TapPlaySlot trusts it instead of checking the level again.
    slot.panel->setTag(0);
    slot.count = MakeLabel(slot.panel, "0", Vec2(26, 28), 24, Color3B::white());
    slot.count->enableOutline(Color4B(0, 0, 0, 150), 2);
    return slot;
}

Sprite* PopupManager::MakeTooltip(Sprite* panel, Label*& label) {
    // Scale 0 and the parking position keep the tooltip out of sight until ShowTooltip places and
    // grows it.
    Sprite* tooltip = Gen.GetSprite(panel, 0.0f, "CMN_ThtPop.png", ParkPosition, 20);
    // The text is only a filler: both tap handlers set their own string before they show the
    // tooltip.
    label = MakeLabel(tooltip, "Unlock at level 20", Vec2(tooltip->getContentSize().width / 2, 40), 18,
                      kTextBrown);
    // A fixed width with height 0 wraps long texts and lets the height follow. With the anchor at
    // the bottom centre, added lines grow upwards from y 40.
    label->setDimensions(180, 0);
    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.0f));
    return tooltip;
}

void PopupManager::BuildPlayPopup() {
    playPopup = MakePanel("LevelPlay_popup.png");
    taps::Route& route = PanelRoute(PlayRoute, playPopup);
    // Captures nothing and reads the flags when it is called, so the tap groups that hold a copy
    // follow the tutorial's current state and not the one at build time.
    auto noTutorial = [] { return !HINT_UPGRADE_SHOW && !HINT_BOOSTER_SHOW; };

    playNodes.title = MakeLabel(playPopup, "LEVEL : 1", Vec2(275, 652), 46, Color3B::white(), 1);
    playNodes.title->enableOutline(Color4B(0, 0, 0, 100), 3);

    // What the level gives: a bobbing diamond and a spinning key.
    Sprite* diamond = Gen.GetSprite(playPopup, 1.0f, "CMN_PlayPop_Dmnd.png", Vec2(198, 514), 1);
    // The moves are relative and cancel out, 5 up and 5 down in 1.6 seconds, so the diamond does
    // not drift however long it runs.
    diamond->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.8f, Vec2(0, 5)), MoveBy::create(0.8f, Vec2(0, -5)))));
    AddStars(diamond, Vec2(15, 60), Vec2(65, 25));
    Sprite* key = Gen.GetSprite(playPopup, 1.0f, "CMN_LP_KeyR1.png", Vec2(354, 513), 1);
    std::vector<std::string> keyFrames;
    // Six frames at 0.2 seconds each make one turn of the key last 1.2 seconds.
    for (int i = 1; i <= 6; ++i) keyFrames.push_back(Format("CMN_LP_KeyR%d.png", i));
    key->runAction(RepeatForever::create(Animate::create(Animation::create(keyFrames, 0.2f))));

    // Both dividers start at the same x and look like one line; LayOutPlayIcons spreads them when
    // there is a third icon. The loop variable is a reference so that the new sprite lands in the
    // array.
    for (Sprite*& divider : playNodes.dividers)
        divider = Gen.GetSprite(playPopup, 1.0f, "CMN_LP_Dline.png", Vec2(kDividerX, 348), 1);
    // The number is a child of its icon, so LayOutPlayIcons moves both by moving the icon. The
    // left-middle anchor keeps the gap at 8 whatever the number of digits.
    auto numberBeside = [this](Sprite* icon) {
        Label* number =
            MakeLabel(icon, "0", Vec2(icon->getContentSize().width + 8, icon->getContentSize().height / 2),
                      36, kNumberBrown);
        number->setAnchorPoint(Vec2(0.0f, 0.5f));
        return number;
    };
    // The target icons tell what they stand for, one tooltip at a time and not in a tutorial.
    taps::Group& icons =
        route.Slot(PlayIcons).When([this, noTutorial] { return !tooltipBusy && noTutorial(); });
    playNodes.targetIcon = Gen.GetSprite(playPopup, 1.0f, "CMN_PlayPop_TIcon1.png", kTargetIconAt, 1);
    playNodes.targetNumber = numberBeside(playNodes.targetIcon);
    icons.On({playNodes.targetIcon}, [this] { TapTargetIcon(0); });
    playNodes.customerIcon = Gen.GetSprite(playPopup, 1.0f, "CMN_PlayPop_Customer.png", kCustomerIconAt, 1);
    playNodes.customerNumber = numberBeside(playNodes.customerIcon);
    icons.On({playNodes.customerIcon}, [this] { TapTargetIcon(1); });
    playNodes.extraTargetIcon =
        Gen.GetSprite(playPopup, 1.0f, "CMN_MP_Icon2.png", Vec2(ParkPosition.x, kIconY), 1);
    playNodes.extraTargetIcon->setVisible(false);
    icons.On({playNodes.extraTargetIcon}, [this] { TapTargetIcon(2); });

    taps::Group& buttons = route.Slot(PlayButtons);
    playPopupPlayButton = Gen.GetSprite(playPopup, 1.0f, "Cmn_Playpop_Play.png", Vec2(385, 55), 1);
    buttons
        .On({playPopupPlayButton},
            [this] {
                Press(playPopup, playPopupPlayButton, PressSound::Click, true, [this] { StartLevel(); });
            })
        .Live();
    playPopupUpgradeButton = Gen.GetSprite(playPopup, 1.0f, "Cmn_Playpop_Upgrade.png", Vec2(165, 55), 1);
    buttons
        .On({playPopupUpgradeButton},
            [this] {
                Press(playPopup, playPopupUpgradeButton, PressSound::Click, true, [this] {
                    scenes::Push(SceneId::Upgrades);
                    // Live again when the upgrade screen pops.
                    playPopup->setTag(PopupTagState::Open);
                });
            })
        .Live();
    playNodes.upgradeBadge = Gen.GetSprite(playPopup, 1.0f, "Cmn_PPop_TimeUp.png", Vec2(75, 75), 2);
    playNodes.upgradeBadge->setAnchorPoint(Vec2(0.9f, 0.4f));
    // Two wobbles of 0.4 seconds and a rest of 0.5 make a cycle of 1.3 seconds. RotateTo takes
    // absolute angles, so each cycle ends upright.
    playNodes.upgradeBadge->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.1f, -3), RotateTo::create(0.2f, 3), RotateTo::create(0.1f, 0),
                         RotateTo::create(0.1f, -3), RotateTo::create(0.2f, 3), RotateTo::create(0.1f, 0),
                         DelayTime::create(0.5f))));

    playNodes.close = MakeCloseButton(playPopup, Vec2(544, 642));
    buttons
        .On({playNodes.close},
            [this] {
                Press(playPopup, playNodes.close, PressSound::Close, true, [this] {
                    // The panel keeps its Busy tag until it opens again.
                    Close(playPopup, [this] { popupOpen = false; });
                });
            })
        .When(noTutorial);

    // Unlike the icons and the close button, the slots stay open to taps during the booster
    // tutorial, because a slot tap is what leads it to step 2.
    taps::Group& slots = route.Slot(PlaySlots).When([this] { return !boosterTapBusy && !HINT_UPGRADE_SHOW; });
    const Vec2 slotsAt[3] = {{125, 170}, {275, 170}, {425, 170}};
    for (int i = 0; i < 3; ++i) {
        playSlots[i] = MakeSlot(playPopup, slotsAt[i], 1.0f);
        // The index is captured by value, since the handler runs long after the loop variable is
        // gone.
        slots.On({playSlots[i].icon}, [this, i] { TapPlaySlot(i); }).Live();
    }
    playNodes.tooltip = MakeTooltip(playPopup, playNodes.tooltipLabel);
}

// ---- Opening ------------------------------------------------------------------------------------------

void PopupManager::LayOutPlayIcons(int extraTarget) {
    // The same nodes serve one level after another, so this branch has to undo everything the
    // three-icon layout below changes.
    if (extraTarget == ExtraTarget::None) {
        // Two icons; the extra-rule icon stays hidden and out of reach.
        playNodes.dividers[0]->setPositionX(kDividerX);
        playNodes.dividers[1]->setPositionX(kDividerX);
        playNodes.targetIcon->setPositionX(kTargetIconAt.x);
        playNodes.customerIcon->setPositionX(kCustomerIconAt.x);
        playNodes.extraTargetIcon->setVisible(false);
        playNodes.extraTargetIcon->setPosition(Vec2(ParkPosition.x, kIconY));
        return;
    }
    playNodes.dividers[0]->setPositionX(225);
    playNodes.dividers[1]->setPositionX(385);
    playNodes.targetIcon->setPositionX(100);
    playNodes.customerIcon->setPositionX(280);
    playNodes.extraTargetIcon->setPosition(Vec2(450, kIconY));
    // The value of the rule is also the number of its image: rule 2 loads CMN_MP_Icon2.png. A new
    // rule needs an image with its own number.
    playNodes.extraTargetIcon->setTexture(Format("CMN_MP_Icon%d.png", extraTarget));
    playNodes.extraTargetIcon->setVisible(true);
}

void PopupManager::ShowPlayPopup() {
    // Shrinks the energy popup to nothing so that it does not show together with this one.
    energyPopup->setScale(0.0f);

    playNodes.title->setString(Format("LEVEL : %d", LEVEL));
    playNodes.targetIcon->setTexture(TargetIconImage(LevelManager::GetLevelType(LEVEL)));
    playNodes.targetNumber->setString(Format("%d", LevelManager::GetLevelTarget(LEVEL)));
    // A time of 0 means the level is not timed. The icon and number then stand for customers, and
    // TapTargetIcon makes the same test to pick the matching text.
    if (const int seconds = LevelManager::GetLevelTime(LEVEL); seconds != 0) {
        playNodes.customerIcon->setTexture("CMN_PlayPop_TIcon3.png");
        playNodes.customerNumber->setString(Format("%d", seconds));
    } else {
        playNodes.customerIcon->setTexture("CMN_PlayPop_Customer.png");
        playNodes.customerNumber->setString(Format("%d", LevelManager::GetTotalCustomers(LEVEL)));
    }
    LayOutPlayIcons(LevelManager::GetLevelExtraTarget(LEVEL));

    if (IsFirstLevelsOfKitchen(LEVEL, TRUCKNO)) {
        // Not offered yet; later openings on this layer leave it so.
        playNodes.upgradeBadge->setVisible(false);
        playPopupUpgradeButton->setOpacity(OpacityState::Hidden);
        // With Upgrade hidden, Play moves from x 385 to 275, the x of the title, and is centred
        // below it.
        playPopupPlayButton->setPosition(Vec2(275, 55));
    }
    RefreshPlaySlots();
    popupOpen = true;

    Opening opening;
    opening.popIn = {playNodes.close};
    opening.popInDelay = 0.1f;
    // Runs during the opening and not here, so the flag and LEVEL are read at that moment. A level
    // missing from the table shows no pointer.
    opening.middle = [this] {
        if (!HINT_BOOSTER_SHOW) return;
        for (const BoosterTutorial& tutorial : kBoosterTutorials)
            if (tutorial.level == LEVEL) ShowIndication(tutorial.step);
    };
    Open(playPopup, std::move(opening));
}

// ---- Booster slots ------------------------------------------------------------------------------------

bool PopupManager::SlotUnlocked(int index) {
    // Each slot opens only after the one before it.
    for (int i = 0; i <= index; ++i)
        if (LEVEL <= SlotRule(i).unlockedAbove) return false;
    // At level 14, slot 1 is open because 14 is above both 7 and 13, while slot 2 stays locked
    // because 14 is not above 16.
    return true;
}

int PopupManager::SlotCount(int index) {
    return SlotRule(index).owned();
}

int PopupManager::GetBoosterAvailiable(int slot) const {
    // Slots count from 1 here but from 0 in SlotRule and SlotCount. Any value other than 1 or 2
    // gives the double coin count.
    switch (slot) {
    case 1:
        return Storage::GetBoostNoBurn();
    case 2:
        return Storage::GetBoostInstaCook();
    default:
        return Storage::GetBoostDoubleCoin();
    }
}

void PopupManager::ResetSlotLabels(std::array<BoosterSlot, 3>& slots) {
    for (BoosterSlot& slot : slots) {
        slot.count->setPosition(Vec2(26, 28));
        slot.count->setScale(1.0f);
    }
}

void PopupManager::ShowSlotCount(BoosterSlot& slot, int count) {
    // Needs ResetSlotLabels first. The other branch sets only the text, so without the reset a
    // slot going from 0 to 3 would show the 3 at the plus sign's size and height.
    if (count == 0) {
        slot.count->setString("+");
        slot.count->setScale(1.5f);
        slot.count->setPosition(Vec2(26, 31));
    } else {
        slot.count->setString(Format("%d", count));
    }
}

void PopupManager::RefreshPlaySlots() {
    ResetSlotLabels(playSlots);
    for (int i = 0; i < 3; ++i) {
        BoosterSlot& slot = playSlots[i];
        const BoosterSlotRule& rule = SlotRule(i);
        // Only a slot still tagged as unlocked has anything to undo; one that was never opened
        // keeps the look MakeSlot gave it.
        if (!SlotUnlocked(i)) {
            // A slot the level does not open is locked again (the popup may have shown a later
            // level before), and a choice made there does not carry over.
            if (slot.panel->getTag() == 1) {
                slot.icon->setTexture(kLockedIcon);
                slot.panel->setVisible(false);
                slot.panel->setTag(0);
                slot.panel->setTexture(kCountPanel);
                slot.count->setVisible(true);
                *rule.chosen = false;
            }
            continue;
        }
        // The chosen look (hidden count, chosen panel) stays as it is.
        slot.icon->setTexture(rule.unlockedImage);
        slot.panel->setVisible(true);
        slot.panel->setTag(1);
        ShowSlotCount(slot, SlotCount(i));
    }
}

void PopupManager::ShowTooltip(Sprite* tooltip, Vec2 at, float hold) {
    // An earlier showing may still be running. Without the stop, two sequences would drive the
    // same scale and the old one would shrink the new tooltip early.
    tooltip->stopAllActions();
    tooltip->setScale(0.0f);
    tooltip->setPosition(at);
    tooltip->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.2f, 1.2f)),
                                        DelayTime::create(hold), ScaleTo::create(0.2f, 0.0f)));
}

void PopupManager::PushShop(int tab) {
    // Both globals are set before the push, so they already hold when the shop scene is made.
    PSCENENO = 1;
    PURCHASE_TYPE = tab;
    scenes::Push(SceneId::Shop);
}

void PopupManager::TapPlaySlot(int index) {
    BoosterSlot& slot = playSlots[index];
    const BoosterSlotRule& rule = SlotRule(index);
    // Blocks further slot taps through the group's condition. Each path below has to clear it when
    // its pulse ends, or the slots would stay dead.
    boosterTapBusy = true;
    sfx::Play("BtnClick.mp3");
    const bool unlocked = slot.panel->getTag() == 1;
    if (unlocked && SlotCount(index) == 0) {
        // None owned: the shop's booster tab.
        press::PressPulse(slot.icon, [this] {
            // Cleared before the push, so the slots answer again when the player comes back from
            // the shop.
            boosterTapBusy = false;
            PushShop(3);
        });
        return;
    }
    sfx::Play("LockTap.mp3");
    if (!unlocked) {
        playNodes.tooltipLabel->setString(rule.lockedText);
        ShowTooltip(playNodes.tooltip, slot.back->getPosition() + Vec2(0, 60), 0.3f);
    }
    press::PressPulse(slot.icon, [this] { boosterTapBusy = false; });
    if (!unlocked) return;

    // Reached only with an unlocked slot that has boosters in stock. The dimmer merely carries the
    // 0.3 second delay before step 2.
    if (HINT_BOOSTER_SHOW) {
        Gen.ClearInstruction(this);
        slot.icon->setOpacity(OpacityState::SetAside);
        popupDimmer->runAction(
            Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { ShowIndication(2); })));
    }
    // Choosing spends nothing: the kitchen consumes the chosen boosters when it is built.
    if (slot.count->isVisible()) {
        // The label's visibility is the choice itself, so a second tap on the same slot takes the
        // other branch and undoes it.
        slot.count->setVisible(false);
        slot.panel->setTexture(kChosenPanel);
        *rule.chosen = true;
    } else {
        slot.count->setVisible(true);
        slot.panel->setTexture(kCountPanel);
        *rule.chosen = false;
    }
}

void PopupManager::TapTargetIcon(int which) {
    Sprite* icon = which == 0   ? playNodes.targetIcon
                   : which == 1 ? playNodes.customerIcon
                                : playNodes.extraTargetIcon;
    // Cleared when the pulse ends, not when the tooltip is gone; ShowTooltip copes with a tap that
    // comes while the last text is still up.
    tooltipBusy = true;
    press::PressPulse(icon, [this] { tooltipBusy = false; });
    std::string text;
    if (which == 0)
        text = TargetTooltip(LevelManager::GetLevelType(LEVEL));
    else if (which == 1)
        text = LevelManager::GetLevelTime(LEVEL) != 0 ? "Time to complete target" : "Customer to serve";
    else
        text = ExtraTargetTooltip(LevelManager::GetLevelExtraTarget(LEVEL));
    playNodes.tooltipLabel->setString(text);
    ShowTooltip(playNodes.tooltip, icon->getPosition() + Vec2(0, 60), 0.5f);
}

// ---- Play ---------------------------------------------------------------------------------------------

void PopupManager::StartLevel() {
    HINT_UPGRADE_SHOW = false;
    if (HINT_BOOSTER_SHOW) {
        // Cleared before the check for lives, so the tutorial also ends when the start is turned
        // down and the energy popup opens.
        HINT_BOOSTER_SHOW = false;
        SettingsStore& store = SettingsStore::getInstance();
        for (const BoosterTutorial& tutorial : kBoosterTutorials)
            if (tutorial.level == LEVEL) store.setBoolForKey(tutorial.savedKey, true);
        // Written out now, before the scene may be replaced, so the finished tutorial is on
        // record.
        store.flush();
        // The tutorial is over: its pointer and spotlight go.
        Gen.ClearInstruction(this);
        spotlight->stopAllActions();
        spotlight->setPosition(ParkPosition);
    }
    if (Storage::GetTotalLife() < 1) {
        HandOver(playPopup);
        ShowEnergyPop();
        return;
    }
    // No life is spent by starting; the kitchen consumes the chosen boosters when it is built.
    // No such kitchen: the popup stays usable.
    if (!scenes::Replace(scenes::KitchenOf(TRUCKNO), 0.5f)) playPopup->setTag(PopupTagState::Open);
}
