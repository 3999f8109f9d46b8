// The achievements popup: four rows of the current kitchen in a scroll view, each with its counter
// against the target of its tier, a claim button that pays tier + 1 diamonds and raises the tier,
// and the one-time claiming tutorial.
#include "screens/PopupManager.h"

#include "screens/PopupCommon.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"

using namespace engine;
using namespace popup;

namespace {

constexpr const char* kTutorialDoneKey = "HINT_ACHIVE";
constexpr int kRows = PopupManager::kAchievementRows;
constexpr int kTiers = PopupManager::kAchievementTiers;
// Row centres lie at 542.5, 387.5, 232.5 and 77.5. Four steps of 155 fill the 620 units of the
// list exactly, so a fifth row would need a taller inner container and a higher top.
constexpr float kRowTopY = 542.5f;
constexpr float kRowStep = 155.0f;
constexpr float kClaimDelay = 0.5f;

// Targets by kitchen, row and tier.
constexpr int kTargetsFirstKitchen[kRows][kTiers] = {{30, 50, 70}, {3, 5, 10}, {25, 50, 80}, {25, 50, 80}};
// Outside the first kitchen the four rows share these targets.
constexpr int kTargetsOtherKitchens[kTiers] = {30, 50, 70};

// Indexed by TRUCKNO - 1 and row - 1. Each text is used as a format string with the target as its
// one argument, so it has to keep exactly one %d.
constexpr const char* kTitles[3][kRows] = {
    {"Serve any items to %d customers", "Use any booster %d times", "Serve %d Breads to customers",
     "Serve %d juices to customers"},
    {"Serve %d Burgers to customers", "Serve %d Cokes to customers", "Serve %d Hotdogs to customers",
     "Serve %d French Fries to customers"},
    {"Serve %d Noodles to customers", "Serve %d Tomato soup to customers", "Serve %d Pasta to customers",
     "Serve %d Custord apple to customers"},
};

// Guards the table lookups: rows and kitchens count from 1, and anything outside gets target 0 and
// an empty title instead of a read past the tables.
bool HasAchievements(int row) {
    return TRUCKNO >= 1 && TRUCKNO <= 3 && row >= 1 && row <= kRows;
}

SettingsStore& Store() {
    return SettingsStore::getInstance();
}

// Whether the row of TRUCKNO can be claimed now.
bool Claimable(int row) {
    // This test has to come first. GetAchivementTarget still names the last target for a finished
    // row, so a count of 70 against 70 would otherwise be claimable again and again.
    if (PopupManager::GetAchivementTier(row) >= kTiers) return false;
    const int target = PopupManager::GetAchivementTarget(row);
    // A target of 0 means that there is no achievement; without the first condition a count of 0
    // would already reach it.
    return target > 0 && Storage::GetTotalAchivement(row) >= target;
}

} // namespace

// ---- Tables ---------------------------------------------------------------------------------------------

std::string PopupManager::AchivementTierKey(int row) {
    // Row 2 is stored as "Achivement2" in kitchen 1 and as "T3Achivement2" in kitchen 3. Changing
    // either form would cut players off from their saved tiers.
    if (TRUCKNO == 1) return Format("Achivement%d", row);
    return Format("T%dAchivement%d", TRUCKNO, row);
}

int PopupManager::GetAchivementTier(int row) {
    // The stored value is held to 0..kTiers. It is the number of tiers already claimed, so kTiers
    // itself means that the row is finished.
    const int tier = Store().getIntegerForKey(AchivementTierKey(row));
    if (tier < 0) return 0;
    return tier > kTiers ? kTiers : tier;
}

int PopupManager::GetAchivementTarget(int row) {
    if (!HasAchievements(row)) return 0;
    // A finished row keeps naming its last target: never past the table.
    int tier = GetAchivementTier(row);
    if (tier >= kTiers) tier = kTiers - 1;
    // In kitchen 1, row 2 at tier 1 gives 5; in kitchen 3 every row at tier 1 gives 50.
    if (TRUCKNO == 1) return kTargetsFirstKitchen[row - 1][tier];
    return kTargetsOtherKitchens[tier];
}

std::string PopupManager::GetAchivementTitle(int row) {
    if (!HasAchievements(row)) return "";
    return Format(kTitles[TRUCKNO - 1][row - 1], GetAchivementTarget(row));
}

// ---- Building -------------------------------------------------------------------------------------------

void PopupManager::BuildAchievementsPopup() {
    achievementsPopup = MakePanel("CMN_Achv_Pop.png", ParkPosition);
    achievementsClose = MakeCloseButton(achievementsPopup, Vec2(871, 670));
    // Only the close button: the rows' claim buttons are engine buttons with their own handler.
    PanelRoute(AchievementsRoute, achievementsPopup)
        .Add()
        .On({achievementsClose}, [this] { CloseAchievements(); })
        .Live();

    achievementsList = ScrollView::create();
    achievementsList->setContentSize(Size(880, 620));
    achievementsList->setPosition(Vec2(0, 10));
    achievementsList->setDirection(ScrollView::Direction::Vertical);
    achievementsList->setBounceEnabled(false);
    achievementsList->setScrollBarEnabled(false);
    achievementsList->setInnerContainerSize(Size(830, 620));
    achievementsPopup->addChild(achievementsList, 1);
    Node* content = achievementsList->getInnerContainer();

    for (int i = 0; i < kRows; ++i) {
        // The row nodes are created once and refilled by UpdateAchivement, so the texts set here
        // are placeholders.
        AchievementRow& row = achievementRows[static_cast<std::size_t>(i)];
        row.panel = Gen.GetSprite(content, 1.0f, "CMN_Achv_PopP.png",
                                  Vec2(440.0f, kRowTopY - kRowStep * static_cast<float>(i)), 1);
        Gen.GetSprite(row.panel, 1.0f, "CMN_Achv_PopT.png", Vec2(90, 75), 1);
        row.title = MakeLabel(row.panel, "", Vec2(390, 95), 32, kTextBrown, 1);
        row.title->setDimensions(330, 0);
        row.title->setHorizontalAlignment(TextHAlignment::Center);

        // The bar and its label hang below this sprite, so hiding the group hides all of the
        // progress display at once.
        row.progressGroup = Gen.GetSprite(row.panel, 1.0f, "CMN_Achv_ProBck1.png", Vec2(390, 30), 1);
        Sprite* back = Gen.GetSprite(row.progressGroup, 1.0f, "CMN_Achv_ProBck.png",
                                     Gen.GetCenter(row.progressGroup), 1);
        row.bar = Gen.GetHorizontalProgress(back, 1.0f, "CMN_Achv_ProBar.png", Gen.GetCenter(back));
        row.progressLabel = MakeLabel(back, "1/1", Vec2(168, 22), 32, Color3B::white(), 2);
        row.progressLabel->enableOutline(Color4B::black(), 1);

        row.rewardIcon = Gen.GetSprite(row.panel, 1.0f, "CMN_Achv_PopD.png", Vec2(675, 30), 1);
        row.rewardLabel = MakeLabel(row.panel, "1", Vec2(720, 33), 42, kTextBrown, 1);

        row.claimButton = engine::Button::create("CMN_Achv_PopC.png");
        row.claimButton->setPosition(Vec2(700, 95));
        row.claimButton->setEnabled(false);
        // The rows share one handler, which finds its row by comparing button pointers in
        // AchievementRowOf.
        row.claimButton->addTouchEventListener(
            [this](engine::Button* sender, TouchEventType type) { AchiveButtonClicked(sender, type); });
        row.panel->addChild(row.claimButton, 1);
    }
}

// ---- Rows -----------------------------------------------------------------------------------------------

void PopupManager::UpdateAchivement() {
    // Worked out afresh on each refresh. StartAchievementTutorial reads the result, so it is only
    // as current as the last call of this method.
    anyAchievementClaimable = false;
    for (int row = 1; row <= kRows; ++row) {
        AchievementRow& nodes = achievementRows[static_cast<std::size_t>(row - 1)];
        const int tier = GetAchivementTier(row);
        nodes.title->setString(GetAchivementTitle(row));
        if (tier >= kTiers) {
            // Finished: nothing more to reach or claim.
            nodes.rewardLabel->setVisible(false);
            nodes.rewardIcon->setVisible(false);
            nodes.progressGroup->setVisible(false);
            nodes.claimButton->setEnabled(false);
            continue;
        }
        // The same nodes serve each kitchen, so a row hidden as finished in one kitchen has to be
        // shown again for another.
        nodes.rewardLabel->setVisible(true);
        nodes.rewardIcon->setVisible(true);
        nodes.progressGroup->setVisible(true);
        // The reward grows with the tier: 1, 2 and then 3 diamonds.
        nodes.rewardLabel->setString(Format("%d", tier + 1));

        const int count = Storage::GetTotalAchivement(row);
        const int target = GetAchivementTarget(row);
        // The count is printed as it is, so 45 served against a target of 30 reads "45/30".
        nodes.progressLabel->setString(Format("%d/%d", count, target));
        nodes.bar->setPercentage(PercentOf(count, target));
        // A claim on its way keeps its button off until the tier has moved on.
        const bool claimable = Claimable(row);
        nodes.claimButton->setEnabled(claimable &&
                                      !achievementClaimPending[static_cast<std::size_t>(row - 1)]);
        if (claimable) anyAchievementClaimable = true;
    }
}

int PopupManager::AchievementRowOf(const engine::Button* button) const {
    // Row numbers start at 1, which leaves 0 free to mean that the button belongs to no row.
    if (button == nullptr) return 0;
    for (int i = 0; i < kRows; ++i)
        if (achievementRows[static_cast<std::size_t>(i)].claimButton == button) return i + 1;
    return 0;
}

// ---- Opening and closing --------------------------------------------------------------------------------

void PopupManager::ShowAchivementPop() {
    // Refreshes before opening, because the tutorial step that runs after the opening relies on
    // anyAchievementClaimable.
    UpdateAchivement();
    popupOpen = true;
    achievementHintRow = 0;
    // Undoes what an earlier visit may have left behind: the tutorial marks the close button as
    // used and turns the list's touches off.
    achievementsClose->setOpacity(OpacityState::Live);
    achievementsList->setTouchEnabled(true);
    achievementsList->jumpToTop();
    Opening opening;
    opening.popIn = {achievementsClose};
    opening.afterOpened = [this] { StartAchievementTutorial(); };
    Open(achievementsPopup, std::move(opening));
}

void PopupManager::StartAchievementTutorial() {
    // The stored key only keeps the flag from being raised here; a HINT_ACHIVE_SHOW that is
    // already true still goes on to the search below.
    if (!Store().getBoolForKey(kTutorialDoneKey) && anyAchievementClaimable) HINT_ACHIVE_SHOW = true;
    if (!HINT_ACHIVE_SHOW) return;
    // The tutorial points at the first row that can be claimed, so it can always be finished; with
    // nothing to claim it does not start.
    for (int row = 1; row <= kRows && achievementHintRow == 0; ++row)
        if (Claimable(row)) achievementHintRow = row;
    if (achievementHintRow == 0) {
        HINT_ACHIVE_SHOW = false;
        return;
    }
    // The list is held still so that the row cannot scroll away from under the pointer.
    achievementsList->setTouchEnabled(false);
    achievementsClose->setOpacity(OpacityState::Used);
    ShowIndication(5);
}

void PopupManager::CloseAchievements() {
    // Ends a tutorial that is still showing. The done key is not written here but at the tap on
    // the hinted row.
    if (HINT_ACHIVE_SHOW) {
        HINT_ACHIVE_SHOW = false;
        achievementHintRow = 0;
        Gen.ClearInstruction(this);
        spotlight->stopAllActions();
        spotlight->setPosition(ParkPosition);
    }
    // The tag and popupOpen change in the innermost callback, after the press and then the closing
    // have finished, so code that polls popupOpen does not see the popup as closed too early.
    Press(achievementsPopup, achievementsClose, PressSound::Close, true, [this] {
        Close(achievementsPopup, [this] {
            achievementsPopup->setTag(PopupTagState::Closed);
            popupOpen = false;
        });
    });
}

// ---- Claims ---------------------------------------------------------------------------------------------

void PopupManager::AchiveButtonClicked(engine::Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    const int row = AchievementRowOf(sender);
    // The row test also covers a null sender, for which AchievementRowOf returns 0, so it has to
    // stand before the call on sender.
    if (row == 0 || !sender->isEnabled()) return;
    // Only while the popup stands open (not while it grows or after its close was pressed).
    if (achievementsPopup->getTag() != PopupTagState::Open) return;
    const std::size_t index = static_cast<std::size_t>(row - 1);
    if (achievementClaimPending[index]) return;

    // One claim per tier: the button stops answering at the tap.
    achievementClaimPending[index] = true;
    sender->setEnabled(false);
    achievementsList->setTouchEnabled(false);
    sfx::Play("BtnClick.mp3");

    // The tutorial counts as done from this tap, before the claim is booked. HINT_ACHIVE_SHOW
    // stays true, so CloseAchievements still clears the second indication.
    if (HINT_ACHIVE_SHOW && row == achievementHintRow) {
        Store().setBoolForKey(kTutorialDoneKey, true);
        Store().flush();
        achievementHintRow = 0;
        Gen.ClearInstruction(this);
        spotlight->stopAllActions();
        spotlight->setPosition(ParkPosition);
        ShowIndication(6);
    }
    // Only the row number is carried over the delay; ClaimAchievement reads the tier and the count
    // anew.
    achievementRunner->runAction(Sequence::create(DelayTime::create(kClaimDelay),
                                                  CallFunc::create([this, row] { ClaimAchievement(row); })));
}

void PopupManager::ClaimAchievement(int row) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    // Cleared before the early return, so that neither way out leaves the row locked, and the
    // refresh at the end can enable the button for the next tier.
    achievementClaimPending[index] = false;
    achievementsList->setTouchEnabled(true);
    AchievementRow& nodes = achievementRows[index];
    nodes.claimButton->setEnabled(false);

    const int tier = GetAchivementTier(row);
    // Checked again because half a second has passed since the tap; if the row no longer
    // qualifies, nothing is paid and the display is just refreshed.
    if (!Claimable(row)) {
        UpdateAchivement();
        return;
    }
    sfx::Play("diamond_effect_3.mp3");
    // The tier and the diamonds are booked together; the diamond only animates them.
    {
        Storage::Batch batch;
        // Only the tier moves; the counter is not reset here. In kitchen 1, a count of 50 in row 1
        // claims the target of 30 and can claim the target of 50 right after.
        Store().setIntegerForKey(AchivementTierKey(row), tier + 1);
        Storage::AddDiamonds(tier + 1);
    }

    // The button's position is relative to its row panel, while the diamond is a child of this
    // layer, so the point goes through world space.
    const Vec2 from = convertToNodeSpace(
        nodes.claimButton->getParent()->convertToWorldSpace(nodes.claimButton->getPosition()));
    Sprite* diamond = Gen.GetSprite(this, 1.0f, "Cmn_EffectD.png", from, 7);
    diamond->runAction(Sequence::create(
        DelayTime::create(0.1f), MoveTo::create(0.3f, Vec2(622.0f, static_cast<float>(ChangeY) + 730.0f)),
        CallFunc::create([] { sfx::Play("diamond_add.mp3"); }), RemoveSelf::create()));
    // tier still holds the value from before the claim: after tier 0 paid 1 diamond, the next
    // reward is 2. After the last tier the refresh below hides this label.
    nodes.rewardLabel->setString(Format("%d", tier + 2));
    UpdateAchivement();
}
