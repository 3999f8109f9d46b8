/*
 * Shows the achievement rows of the current kitchen and turns a reached target into diamonds.
 * Tier, Target and Title derive everything a row displays from TRUCKNO and the saved tier, and
 * Update writes that into nodes which Build created once. A claim runs in two parts: the tap marks
 * the row pending and schedules Claim, which checks the row again, books the reward and refreshes
 * the list. Rows are numbered from 1 in the tables and storage calls but from 0 in the arrays, so
 * each crossing shifts by one. The tutorial is driven by HINT_ACHIVE_SHOW together with hintRow.
 */
#include "screens/PopupAchievements.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

namespace {

constexpr int kRows = AchievementsPopup::kRows;
constexpr int kTiers = AchievementsPopup::kTiers;
// Row centres fall at 542.5, 387.5, 232.5 and 77.5. With a step of 155 the four rows exactly fill
// the 620 high inner container, so another row would need a taller one.
constexpr float kRowTopY = 542.5f;
constexpr float kRowStep = 155.0f;
constexpr float kClaimDelay = 0.5f;

// Targets by kitchen, row and tier.
constexpr int kTargetsFirstKitchen[kRows][kTiers] = {{30, 50, 70}, {3, 5, 10}, {25, 50, 80}, {25, 50, 80}};
// Kitchens 2 and 3 use the same three targets for all their rows, so the row does not matter
// there.
constexpr int kTargetsOtherKitchens[kTiers] = {30, 50, 70};

// The %d of a title is filled with the target of the row's tier: row 2 of the first kitchen at
// tier 0 reads "Use any booster 3 times".
constexpr const char* kTitles[3][kRows] = {
    {"Serve any items to %d customers", "Use any booster %d times", "Serve %d Breads to customers",
     "Serve %d juices to customers"},
    {"Serve %d Burgers to customers", "Serve %d Cokes to customers", "Serve %d Hotdogs to customers",
     "Serve %d French Fries to customers"},
    {"Serve %d Noodles to customers", "Serve %d Tomato soup to customers", "Serve %d Pasta to customers",
     "Serve %d Custord apple to customers"},
};

// Guards the table lookups, which index with TRUCKNO - 1 and row - 1. Outside these ranges Target
// answers 0 and Title an empty text.
bool HasAchievements(int row) {
    return TRUCKNO >= 1 && TRUCKNO <= 3 && row >= 1 && row <= kRows;
}

// Whether the row of TRUCKNO can be claimed now.
bool Claimable(int row) {
    if (AchievementsPopup::Tier(row) >= kTiers) return false;
    const int target = AchievementsPopup::Target(row);
    // The test for a positive target matters where there are no achievements: the target is 0
    // there, and a count of 0 would otherwise pass as reached.
    return target > 0 && Storage::GetTotalAchivement(row) >= target;
}

} // namespace

// ---- Tables ---------------------------------------------------------------------------------------------

std::string AchievementsPopup::TierKey(int row) {
    // The first kitchen's key carries the row alone. The other kitchens put TRUCKNO in front of
    // it, so their tiers stay apart.
    if (TRUCKNO == 1) return Format(savedkey::kAchivementTier, row);
    return Format(savedkey::kTruckAchivementTier, TRUCKNO, row);
}

// The saved value is brought into 0..kTiers, where kTiers means that all tiers are claimed.
// Callers may therefore compare with kTiers directly, but must not index a target table with the
// result unchecked.
int AchievementsPopup::Tier(int row) {
    const int tier = Storage::AchivementTier::Get(row);
    if (tier < 0) return 0;
    return tier > kTiers ? kTiers : tier;
}

int AchievementsPopup::Target(int row) {
    if (!HasAchievements(row)) return 0;
    // A finished row keeps naming its last target: never past the table.
    int tier = Tier(row);
    if (tier >= kTiers) tier = kTiers - 1;
    if (TRUCKNO == 1) return kTargetsFirstKitchen[row - 1][tier];
    return kTargetsOtherKitchens[tier];
}

std::string AchievementsPopup::Title(int row) {
    if (!HasAchievements(row)) return "";
    return Format(kTitles[TRUCKNO - 1][row - 1], Target(row));
}

// ---- Building -------------------------------------------------------------------------------------------

void AchievementsPopup::Build() {
    MakePanel("CMN_Achv_Pop.png", ParkPosition);
    close = MakeCloseButton(Vec2(871, 670));
    // Only the close button: the rows' claim buttons are engine buttons with their own handler.
    Route(AchievementsRoute).Add().On({close}, [this] { CloseAchievements(); }).Live();
    BuildList();
}

void AchievementsPopup::BuildList() {
    list = ScrollView::create();
    list->setContentSize(Size(880, 620));
    list->setPosition(Vec2(0, 10));
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(false);
    list->setScrollBarEnabled(false);
    list->setInnerContainerSize(Size(830, 620));
    panel->addChild(list, 1);
    Node* content = list->getInnerContainer();
    for (int i = 0; i < kRows; ++i) BuildRow(content, i);
}

// Creates the nodes of one row with placeholder texts. Update must run before the row is seen, as
// it does in Show, because it supplies the title, the counter and the reward.
void AchievementsPopup::BuildRow(Node* content, int index) {
    AchievementRow& row = rows[static_cast<std::size_t>(index)];
    row.panel = Gen.GetSprite(content, 1.0f, "CMN_Achv_PopP.png",
                              Vec2(440.0f, kRowTopY - kRowStep * static_cast<float>(index)), 1);
    Gen.GetSprite(row.panel, 1.0f, "CMN_Achv_PopT.png", Vec2(90, 75), 1);
    row.title = MakeLabel(row.panel, "", Vec2(390, 95), 32, kTextBrown, 1);
    row.title->setDimensions(330, 0);
    row.title->setHorizontalAlignment(TextHAlignment::Center);

    row.progressGroup = Gen.GetSprite(row.panel, 1.0f, "CMN_Achv_ProBck1.png", Vec2(390, 30), 1);
    Sprite* back =
        Gen.GetSprite(row.progressGroup, 1.0f, "CMN_Achv_ProBck.png", Gen.GetCenter(row.progressGroup), 1);
    row.bar = Gen.GetHorizontalProgress(back, 1.0f, "CMN_Achv_ProBar.png", Gen.GetCenter(back));
    row.progressLabel = MakeLabel(back, "1/1", Vec2(168, 22), 32, Color3B::white(), 2);
    row.progressLabel->enableOutline(Color4B::black(), 1);

    row.rewardIcon = Gen.GetSprite(row.panel, 1.0f, "CMN_Achv_PopD.png", Vec2(675, 30), 1);
    row.rewardLabel = MakeLabel(row.panel, "1", Vec2(720, 33), 42, kTextBrown, 1);

    row.claimButton = engine::Button::create("CMN_Achv_PopC.png");
    row.claimButton->setPosition(Vec2(700, 95));
    // Starts disabled, so that no claim can be made before Update has compared the counter with
    // the target.
    row.claimButton->setEnabled(false);
    row.claimButton->addTouchEventListener(
        [this](engine::Button* sender, TouchEventType type) { layer.AchiveButtonClicked(sender, type); });
    row.panel->addChild(row.claimButton, 1);
}

// ---- Rows -----------------------------------------------------------------------------------------------

void AchievementsPopup::Update() {
    // Cleared first and raised again by any claimable row, so the flag reflects this pass alone. A
    // row whose claim is still pending counts too, although its button is off.
    layer.anyAchievementClaimable = false;
    for (int row = 1; row <= kRows; ++row) {
        AchievementRow& nodes = rows[static_cast<std::size_t>(row - 1)];
        const int tier = Tier(row);
        nodes.title->setString(Title(row));
        if (tier >= kTiers) {
            // Finished: nothing more to reach or claim.
            nodes.rewardLabel->setVisible(false);
            nodes.rewardIcon->setVisible(false);
            nodes.progressGroup->setVisible(false);
            nodes.claimButton->setEnabled(false);
            continue;
        }
        // Shown again explicitly, because an earlier refresh may have hidden them when the row was
        // finished.
        nodes.rewardLabel->setVisible(true);
        nodes.rewardIcon->setVisible(true);
        nodes.progressGroup->setVisible(true);
        // The reward grows with the tier: 1, 2 and then 3 diamonds, the same sum that Claim pays.
        nodes.rewardLabel->setString(Format("%d", tier + 1));

        const int count = Storage::GetTotalAchivement(row);
        const int target = Target(row);
        nodes.progressLabel->setString(Format("%d/%d", count, target));
        nodes.bar->setPercentage(PercentOf(count, target));
        // A claim on its way keeps its button off until the tier has moved on.
        const bool claimable = Claimable(row);
        nodes.claimButton->setEnabled(claimable && !claimPending[static_cast<std::size_t>(row - 1)]);
        if (claimable) layer.anyAchievementClaimable = true;
    }
}

int AchievementsPopup::RowOf(const engine::Button* button) const {
    if (button == nullptr) return 0;
    for (int i = 0; i < kRows; ++i)
        if (rows[static_cast<std::size_t>(i)].claimButton == button) return i + 1;
    return 0;
}

// ---- Opening and closing --------------------------------------------------------------------------------

void AchievementsPopup::Show() {
    // Has to come before the opening: StartTutorial, which runs once the popup has opened, relies
    // on the anyAchievementClaimable computed here.
    Update();
    layer.popupOpen = true;
    // StartTutorial searches for a row only while hintRow is 0, so a row left from an earlier
    // opening would be pointed at again.
    hintRow = 0;
    close->setOpacity(OpacityState::Live);
    list->setTouchEnabled(true);
    list->jumpToTop();
    Opening opening;
    opening.popIn = {close};
    opening.afterOpened = [this] { StartTutorial(); };
    Open(std::move(opening));
}

void AchievementsPopup::ShowIndication(int step) {
    if (step == 5) {
        // The claim button of the row the tutorial waits on; the list takes touches again once the
        // spotlight has popped.
        if (hintRow < 1 || hintRow > kRows) return;
        PointSpotlight(rows[static_cast<std::size_t>(hintRow - 1)].claimButton, Vec2(-20.0f, 0.0f),
                       [this] { list->setTouchEnabled(true); });
    } else if (step == 6) {
        PointSpotlight(close, Vec2(), [this] { close->setOpacity(OpacityState::Live); });
    }
}

void AchievementsPopup::StartTutorial() {
    // The flag is raised only while the hint is not yet saved as done and some row can be claimed.
    // If it was already set on entry, the search below still decides whether the tutorial runs.
    if (!Storage::Hints::IsDone(savedkey::kHintAchive) && layer.anyAchievementClaimable)
        HINT_ACHIVE_SHOW = true;
    if (!HINT_ACHIVE_SHOW) return;
    // The tutorial points at the first row that can be claimed, so it can always be finished; with
    // nothing to claim it does not start.
    for (int row = 1; row <= kRows && hintRow == 0; ++row)
        if (Claimable(row)) hintRow = row;
    if (hintRow == 0) {
        HINT_ACHIVE_SHOW = false;
        return;
    }
    // The list and the close button are held back until the spotlights release them. hintRow must
    // be set by now, since step 5 takes the button to point at from it.
    list->setTouchEnabled(false);
    close->setOpacity(OpacityState::Used);
    layer.ShowIndication(5);
}

void AchievementsPopup::CloseAchievements() {
    // The flag stays set after the tutorial's claim, through step 6, so it is this close that ends
    // the tutorial.
    if (HINT_ACHIVE_SHOW) {
        HINT_ACHIVE_SHOW = false;
        hintRow = 0;
        ClearSpotlight();
    }
    Press(close, PressSound::Close, true, [this] { CloseAndUnlock(); });
}

// ---- Claims ---------------------------------------------------------------------------------------------

void AchievementsPopup::ClaimButtonClicked(engine::Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    const int row = RowOf(sender);
    if (row == 0 || !sender->isEnabled()) return;
    // Only while the popup stands open (not while it grows or after its close was pressed).
    if (panel->getTag() != PopupTagState::Open) return;
    const std::size_t index = static_cast<std::size_t>(row - 1);
    if (claimPending[index]) return;

    // One claim per tier: the button stops answering at the tap.
    claimPending[index] = true;
    sender->setEnabled(false);
    list->setTouchEnabled(false);
    sfx::Play("BtnClick.mp3");

    // The hint is saved at the tap, not when the diamonds are paid. Setting hintRow to 0 keeps
    // later claims from matching here, as real rows start at 1.
    if (HINT_ACHIVE_SHOW && row == hintRow) {
        Storage::Hints::SetDone(savedkey::kHintAchive);
        hintRow = 0;
        ClearSpotlight();
        layer.ShowIndication(6);
    }
    // The pending mark and the disabled list are undone only in Claim or by a new Show, so this
    // action must not be stopped early. The row is captured by value because the callback outlives
    // this call.
    runner->runAction(DelayedCall::create(kClaimDelay, [this, row] { Claim(row); }));
}

void AchievementsPopup::Claim(int row) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    // Must be cleared before Update runs, or the button would stay off even when the next tier is
    // already reached.
    claimPending[index] = false;
    list->setTouchEnabled(true);
    AchievementRow& nodes = rows[index];
    nodes.claimButton->setEnabled(false);

    const int tier = Tier(row);
    // Checked again because the tap lies half a second back. If the row no longer qualifies,
    // nothing is paid and the refresh sets the button to match.
    if (!Claimable(row)) {
        Update();
        return;
    }
    sfx::Play("diamond_effect_3.mp3");
    // The tier and the diamonds are booked together; the diamond only animates them.
    {
        // Only the tier moves; the counter is left alone. In the first kitchen, row 1 with a count
        // of 55 at tier 0 pays 1 diamond for target 30, then is claimable at once for target 50
        // and pays 2, and then shows 55/70.
        Storage::Batch batch;
        Storage::AchivementTier::Set(row, tier + 1);
        Storage::AddDiamonds(tier + 1);
    }

    // The button's position is relative to its row inside the scrolled list, while the diamond is
    // a child of the layer. Going through world space makes it start where the button is seen.
    const Vec2 from = layer.convertToNodeSpace(
        nodes.claimButton->getParent()->convertToWorldSpace(nodes.claimButton->getPosition()));
    Sprite* diamond = Gen.GetSprite(&layer, 1.0f, "Cmn_EffectD.png", from, 7);
    diamond->runAction(Sequence::create(
        DelayTime::create(0.1f), MoveTo::create(0.3f, Vec2(622.0f, static_cast<float>(ChangeY) + 730.0f)),
        CallFunc::create([] { sfx::Play("diamond_add.mp3"); }), RemoveSelf::create()));
    nodes.rewardLabel->setString(Format("%d", tier + 2));
    Update();
}

} // namespace popup
