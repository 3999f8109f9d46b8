/*
 * Runs the popup shown before a level: it lays out the level's target, lets the player choose
 * boosters and starts the kitchen. Build makes the nodes and taps once; Show then refits them to
 * the globals LEVEL and TRUCKNO, which must be set before it is called. Taps are gated by the
 * panel's tag, by the two busy flags and by HINT_UPGRADE_SHOW and HINT_BOOSTER_SHOW. In a booster
 * tutorial control passes from Show to a slot tap, then to Play, and StartLevel ends it.
 */
#include "screens/PopupPlay.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

namespace {

// Places of the two-icon layout. LayOutIcons returns to these x values whenever a level has no
// extra rule, so Build and LayOutIcons must share them.
constexpr Vec2 kTargetIconAt{123, 345};
constexpr Vec2 kCustomerIconAt{368, 345};
constexpr float kDividerX = 275;
constexpr float kIconY = 345;
// The Upgrade button is not offered in the first levels of a kitchen.
constexpr int kLevelsWithoutUpgrade = 4;

// The booster tutorial of each slot runs on the first level the slot opens on, with this step.
struct BoosterTutorial {
    int slot;
    int step;
    const char* savedKey;
    // With a slot whose unlockedAbove is 7, this holds on level 8 only, the first level above the
    // limit.
    bool RunsOn(int level) const { return level == SlotRule(slot).unlockedAbove + 1; }
};
// The steps skip 2 because ShowIndication uses that one for the Play button. Its slot arithmetic
// relies on these pairs: step 1 is slot 0, step 3 slot 1 and step 4 slot 2.
constexpr BoosterTutorial kBoosterTutorials[] = {
    {0, 1, savedkey::kHintBoost1},
    {1, 3, savedkey::kHintBoost2},
    {2, 4, savedkey::kHintBoost3},
};

// Whether `level` is one of the first levels of kitchen `truck` (levels are numbered across the
// kitchens, in the order of their level counts).
bool IsFirstLevelsOfKitchen(int level, int truck) {
    // A kitchen without levels has no first levels, so the Upgrade button stays on offer there.
    if (LevelManager::GetTotalKeyTruck(truck) == 0) return false;
    int first = 1;
    // Adds up the levels of the kitchens before this one. With counts 10 and 12, kitchen 3 starts
    // at level 23, and the check below holds up to level 26.
    for (int earlier = 1; earlier < truck; ++earlier) first += LevelManager::GetTotalKeyTruck(earlier);
    return level < first + kLevelsWithoutUpgrade;
}

// Coins has no case of its own: it shares the default icon with any type not listed.
std::string TargetIconImage(int levelType) {
    switch (levelType) {
    case LevelType::DishesServed:
        return "CMN_PlayPop_TIcon2.png";
    case LevelType::Likes:
        return "CMN_PlayPop_TIcon4.png";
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

// Used as a tap condition, so the flags are read anew at each test and a tutorial ending while the
// popup shows frees the taps at once.
bool NoTutorial() {
    return !HINT_UPGRADE_SHOW && !HINT_BOOSTER_SHOW;
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------------

void PlayPopup::Build() {
    // Must come before Route, which copies the panel pointer into its condition.
    MakePanel("LevelPlay_popup.png");
    taps::Route& route = Route(PlayRoute);
    title = MakeLabel(panel, "LEVEL : 1", Vec2(275, 652), 46, Color3B::white(), 1);
    title->enableOutline(Color4B(0, 0, 0, 100), 3);
    BuildRewards();
    BuildTargetIcons(route);
    BuildButtons(route);
    BuildSlots(route);
}

void PlayPopup::BuildRewards() {
    // What the level gives: a bobbing diamond and a spinning key.
    Sprite* diamond = Gen.GetSprite(panel, 1.0f, "CMN_PlayPop_Dmnd.png", Vec2(198, 514), 1);
    // Up 5 and down 5 cancel out, so the diamond does not drift however long the loop runs.
    diamond->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.8f, Vec2(0, 5)), MoveBy::create(0.8f, Vec2(0, -5)))));
    AddStars(diamond, Vec2(15, 60), Vec2(65, 25));
    Sprite* key = Gen.GetSprite(panel, 1.0f, "CMN_LP_KeyR1.png", Vec2(354, 513), 1);
    std::vector<std::string> keyFrames;
    for (int i = 1; i <= 6; ++i) keyFrames.push_back(Format("CMN_LP_KeyR%d.png", i));
    key->runAction(RepeatForever::create(Animate::create(Animation::create(keyFrames, 0.2f))));
}

void PlayPopup::BuildTargetIcons(taps::Route& route) {
    for (Sprite*& divider : dividers)
        divider = Gen.GetSprite(panel, 1.0f, "CMN_LP_Dline.png", Vec2(kDividerX, 348), 1);
    // The number is a child of its icon and moves with it when LayOutIcons shifts the icon. Its
    // anchor is at the left middle, so longer numbers grow to the right, away from the icon.
    auto numberBeside = [this](Sprite* icon) {
        Label* number =
            MakeLabel(icon, "0", Vec2(icon->getContentSize().width + 8, icon->getContentSize().height / 2),
                      36, kNumberBrown);
        number->setAnchorPoint(Vec2(0.0f, 0.5f));
        return number;
    };
    // The target icons tell what they stand for, one tooltip at a time and not in a tutorial.
    taps::Group& icons = route.Slot(Icons).When([this] { return !tooltipBusy && NoTutorial(); });
    targetIcon = Gen.GetSprite(panel, 1.0f, "CMN_PlayPop_TIcon1.png", kTargetIconAt, 1);
    targetNumber = numberBeside(targetIcon);
    icons.On({targetIcon}, [this] { TapTargetIcon(0); });
    customerIcon = Gen.GetSprite(panel, 1.0f, "CMN_PlayPop_Customer.png", kCustomerIconAt, 1);
    customerNumber = numberBeside(customerIcon);
    icons.On({customerIcon}, [this] { TapTargetIcon(1); });
    extraTargetIcon = Gen.GetSprite(panel, 1.0f, "CMN_MP_Icon2.png", Vec2(ParkPosition.x, kIconY), 1);
    extraTargetIcon->setVisible(false);
    icons.On({extraTargetIcon}, [this] { TapTargetIcon(2); });
}

void PlayPopup::BuildButtons(taps::Route& route) {
    taps::Group& buttons = route.Slot(Buttons);
    playButton = Gen.GetSprite(panel, 1.0f, "Cmn_Playpop_Play.png", Vec2(385, 55), 1);
    // The Busy tag set by Press blocks a second start during the pulse. StartLevel therefore has
    // to settle the panel's state on each path that does not leave the scene.
    buttons.On({playButton}, [this] { Press(playButton, PressSound::Click, true, [this] { StartLevel(); }); })
        .Live();
    upgradeButton = Gen.GetSprite(panel, 1.0f, "Cmn_Playpop_Upgrade.png", Vec2(165, 55), 1);
    buttons
        .On({upgradeButton},
            [this] {
                Press(upgradeButton, PressSound::Click, true, [this] {
                    scenes::Push(SceneId::Upgrades);
                    // Live again when the upgrade screen pops.
                    panel->setTag(PopupTagState::Open);
                });
            })
        .Live();
    upgradeBadge = Gen.GetSprite(panel, 1.0f, "Cmn_PPop_TimeUp.png", Vec2(75, 75), 2);
    upgradeBadge->setAnchorPoint(Vec2(0.9f, 0.4f));
    // Both wobbles end at 0 degrees, so the half-second rest shows the badge upright and the loop
    // restarts without a jump.
    upgradeBadge->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.1f, -3), RotateTo::create(0.2f, 3), RotateTo::create(0.1f, 0),
                         RotateTo::create(0.1f, -3), RotateTo::create(0.2f, 3), RotateTo::create(0.1f, 0),
                         DelayTime::create(0.5f))));

    close = MakeCloseButton(Vec2(544, 642));
    buttons
        .On({close},
            [this] {
                Press(close, PressSound::Close, true, [this] {
                    // The panel keeps its Busy tag until it opens again.
                    Close([this] { layer.popupOpen = false; });
                });
            })
        .When(NoTutorial);
}

void PlayPopup::BuildSlots(taps::Route& route) {
    // Unlike the target icons, the slots stay tappable during the booster tutorial, since tapping
    // one is what that tutorial asks for. Only the upgrade hint shuts them off.
    taps::Group& group = route.Slot(Slots).When([this] { return !slotTapBusy && !HINT_UPGRADE_SHOW; });
    const Vec2 slotsAt[3] = {{125, 170}, {275, 170}, {425, 170}};
    for (int i = 0; i < 3; ++i) {
        slots[i] = MakeSlot(panel, slotsAt[i], 1.0f);
        group.On({slots[i].icon}, [this, i] { TapSlot(i); }).Live();
    }
    // One tooltip serves both the slots and the target icons; each tap handler sets the text
    // before showing it.
    tooltip = MakeTooltip(panel, tooltipLabel);
}

// ---- Opening ------------------------------------------------------------------------------------------

void PlayPopup::LayOutIcons(int extraTarget) {
    if (extraTarget == ExtraTarget::None) {
        // Two icons; the extra-rule icon stays hidden and out of reach.
        dividers[0]->setPositionX(kDividerX);
        dividers[1]->setPositionX(kDividerX);
        targetIcon->setPositionX(kTargetIconAt.x);
        customerIcon->setPositionX(kCustomerIconAt.x);
        extraTargetIcon->setVisible(false);
        extraTargetIcon->setPosition(Vec2(ParkPosition.x, kIconY));
        return;
    }
    // Three columns at 100, 280 and 450 with a divider between each pair. Both branches set every
    // x, because the same nodes are reused from level to level.
    dividers[0]->setPositionX(225);
    dividers[1]->setPositionX(385);
    targetIcon->setPositionX(100);
    customerIcon->setPositionX(280);
    extraTargetIcon->setPosition(Vec2(450, kIconY));
    // The rule's value is also the number in the image name: a rule of 2 loads CMN_MP_Icon2.png. A
    // new rule value needs an image of that number.
    extraTargetIcon->setTexture(Format("CMN_MP_Icon%d.png", extraTarget));
    extraTargetIcon->setVisible(true);
}

void PlayPopup::ShowTargets() {
    title->setString(Format("LEVEL : %d", LEVEL));
    targetIcon->setTexture(TargetIconImage(LevelManager::GetLevelType(LEVEL)));
    targetNumber->setString(Format("%d", LevelManager::GetLevelTarget(LEVEL)));
    // A time of 0 marks a level without a clock. With 90 the second icon becomes the clock with
    // "90" beside it; with 0 it shows the customer count. Both branches set the image, since the
    // previous level may have left the other one.
    if (const int seconds = LevelManager::GetLevelTime(LEVEL); seconds != 0) {
        customerIcon->setTexture("CMN_PlayPop_TIcon3.png");
        customerNumber->setString(Format("%d", seconds));
    } else {
        customerIcon->setTexture("CMN_PlayPop_Customer.png");
        customerNumber->setString(Format("%d", LevelManager::GetTotalCustomers(LEVEL)));
    }
    LayOutIcons(LevelManager::GetLevelExtraTarget(LEVEL));
}

void PlayPopup::Show() {
    layer.energyPopup->setScale(0.0f);
    ShowTargets();
    if (IsFirstLevelsOfKitchen(LEVEL, TRUCKNO)) {
        // Not offered yet; later openings on this layer leave it so.
        upgradeBadge->setVisible(false);
        upgradeButton->setOpacity(OpacityState::Hidden);
        playButton->setPosition(Vec2(275, 55));
    }
    RefreshSlots();
    layer.popupOpen = true;

    Opening opening;
    opening.popIn = {close};
    opening.popInDelay = 0.1f;
    // Runs after the panel has grown. PointSpotlight converts a child's position through the
    // panel, and at scale 0 all children would collapse onto one point.
    opening.middle = [this] {
        if (!HINT_BOOSTER_SHOW) return;
        for (const BoosterTutorial& tutorial : kBoosterTutorials)
            if (tutorial.RunsOn(LEVEL)) layer.ShowIndication(tutorial.step);
    };
    Open(std::move(opening));
}

void PlayPopup::ShowIndication(int step) {
    // Step 2 puts the spotlight on Play; 1, 3 and 4 on a slot, with the rest set aside.
    if (step == 2) {
        // The slot step before this one set Play aside, so it is made live again here; otherwise
        // the tutorial would point at a dimmed button.
        playButton->setOpacity(OpacityState::Live);
        PointSpotlight(playButton, Vec2(), nullptr);
        return;
    }
    // Steps 1, 3 and 4 give slots 0, 1 and 2. Step 2 has already returned, so the subtraction
    // cannot give 0 for it.
    const int slot = step == 1 ? 0 : step - 2;
    for (Node* node : {static_cast<Node*>(playButton), static_cast<Node*>(upgradeButton)})
        node->setOpacity(OpacityState::SetAside);
    for (int i = 0; i < 3; ++i)
        if (i != slot) slots[i].icon->setOpacity(OpacityState::SetAside);
    PointSpotlight(slots[slot].back, Vec2(), nullptr);
}

// ---- Booster slots ------------------------------------------------------------------------------------

void PlayPopup::RefreshSlots() {
    ResetSlotLabels(slots);
    for (int i = 0; i < 3; ++i) {
        BoosterSlot& slot = slots[i];
        const BoosterSlotRule& rule = SlotRule(i);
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
        // TapSlot decides from this tag whether the slot is unlocked, and the locking branch above
        // uses it to tell a slot that was open before. It must change together with the icon.
        slot.panel->setTag(1);
        ShowSlotCount(slot, SlotCount(i));
    }
}

void PlayPopup::TapSlot(int index) {
    BoosterSlot& slot = slots[index];
    const BoosterSlotRule& rule = SlotRule(index);
    if (BeginSlotTap(slot, index, slotTapBusy)) return;
    const bool unlocked = slot.panel->getTag() == 1;
    if (!unlocked) {
        tooltipLabel->setString(rule.lockedText);
        ShowTooltip(tooltip, slot.back->getPosition() + Vec2(0, 60), 0.3f);
    }
    // Comes before the return for locked slots, because the end of the pulse is what clears
    // slotTapBusy. Returning earlier could leave all three slots shut.
    press::PressPulse(slot.icon, [this] { slotTapBusy = false; });
    if (!unlocked) return;

    // The pointer goes and the chosen slot is set aside; 0.3 s later step 2 leads on to Play. The
    // wait runs on the dimmer, so stopping the dimmer's actions in that time would cancel the
    // step. The tutorial flag itself stays set until StartLevel.
    if (HINT_BOOSTER_SHOW) {
        Gen.ClearInstruction(&layer);
        slot.icon->setOpacity(OpacityState::SetAside);
        layer.popupDimmer->runAction(DelayedCall::create(0.3f, [this] { layer.ShowIndication(2); }));
    }
    // Choosing spends nothing: the kitchen consumes the chosen boosters when it is built.
    ToggleChosen(slot, rule);
}

void PlayPopup::TapTargetIcon(int which) {
    Sprite* icon = which == 0 ? targetIcon : which == 1 ? customerIcon : extraTargetIcon;
    tooltipBusy = true;
    // Keeps the icons from being tapped again until the pulse is over.
    press::PressPulse(icon, [this] { tooltipBusy = false; });
    std::string text;
    if (which == 0)
        text = TargetTooltip(LevelManager::GetLevelType(LEVEL));
    else if (which == 1)
        text = LevelManager::GetLevelTime(LEVEL) != 0 ? "Time to complete target" : "Customer to serve";
    else
        text = ExtraTargetTooltip(LevelManager::GetLevelExtraTarget(LEVEL));
    tooltipLabel->setString(text);
    // The position is read from the icon at each tap, so the tooltip follows whichever layout the
    // level uses.
    ShowTooltip(tooltip, icon->getPosition() + Vec2(0, 60), 0.5f);
}

// ---- Play ---------------------------------------------------------------------------------------------

void PlayPopup::StartLevel() {
    // The hints are ended before the life check, so a tutorial counts as done even if the player
    // is sent to the energy popup.
    HINT_UPGRADE_SHOW = false;
    if (HINT_BOOSTER_SHOW) {
        HINT_BOOSTER_SHOW = false;
        {
            // Lives only inside these braces, so the batch is closed before the spotlight is
            // cleared.
            Storage::Batch batch; // one booking for every tutorial done here
            for (const BoosterTutorial& tutorial : kBoosterTutorials)
                if (tutorial.RunsOn(LEVEL)) Storage::Hints::SetDone(tutorial.savedKey);
        }
        ClearSpotlight();
    }
    // Without a life the panel is parked and keeps its Busy tag, which shuts off its taps until it
    // is opened again. The energy popup takes over under the same dimmer.
    if (Storage::GetTotalLife() < 1) {
        HandOver(panel);
        layer.ShowEnergyPop();
        return;
    }
    // No life is spent by starting; the kitchen consumes the chosen boosters when it is built.
    // No such kitchen: the popup stays usable.
    if (!scenes::Replace(scenes::KitchenOf(TRUCKNO), 0.5f)) panel->setTag(PopupTagState::Open);
}

} // namespace popup
