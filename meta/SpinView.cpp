/*
 * Shows a prize wheel that can be spun unless a cooldown is stored for today or a later date. init
 * builds the nodes, then CalculateTime chooses between an available spin and a countdown that
 * Timer runs down. A press draws the segment and saves the cooldown and the reward at once;
 * SpinStart, SpinStop and ReceivedItem then act out a result that is already booked. spinState
 * gates the spin button, touchLock holds off touches and the back key during a spin and while
 * leaving, and hintStage moves the tutorial from the spin button to the close button.
 */
#include "meta/SpinView.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/WallClock.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "meta/CurrencyFlight.h"
#include "meta/MetaCommon.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kTimerKey = "SpinView::Timer";
constexpr Vec2 kCentre{512.0f, 384.0f};
// The wheel is drawn a little larger than the other screens outside the wide-screen layout.
constexpr float kNarrowScreenExtraScale = 0.2f;

constexpr uint8_t kLive = 255;
// One step below kLive: the eye sees no difference, but a comparison with kLive fails.
constexpr uint8_t kDimmed = 254;
constexpr uint8_t kSpent = 150;

// closeButton's tag.
constexpr int kCloseNotYet = 0;
constexpr int kCloseUsable = 1;
constexpr int kClosePressed = 2;

using Reward = SpinView::SegmentReward;
using Kind = SpinView::RewardKind;
// The index is the segment number, which is also the number of 45-degree steps SpinStop adds at
// the end, so the order has to follow the pictures on the wheel. Entry 0 keeps the numbering from
// 1 and is what RewardOf returns for a segment out of range.
const std::array<Reward, SpinView::kSegments + 1> kRewards = {{
    {Kind::Coins, 0, nullptr}, // unused
    {Kind::Coins, 100, nullptr},
    {Kind::CupCake, 1, "CMN_Spin_Item2.png"},
    {Kind::InstaCook, 1, "CMN_Spin_Item3.png"},
    {Kind::NoBurn, 1, "CMN_Spin_Item4.png"},
    {Kind::AutoServe, 2, "CMN_Spin_Item5.png"},
    {Kind::Diamonds, 5, nullptr},
    {Kind::Timer, 1, "CMN_Spin_Item7.png"},
    {Kind::AddCustomer, 2, "CMN_Spin_Item8.png"},
}};

// The booster a booster segment adds to, by RewardKind (coins and diamonds are no boosters).
using Booster = Storage::Booster;
constexpr Booster kBoosterOf[] = {
    Booster::AddCustomer, Booster::AddCustomer, // Coins, Diamonds: not used
    Booster::CupCake,     Booster::InstaCook,   Booster::NoBurn,
    Booster::AutoServe,   Booster::Timer,       Booster::AddCustomer,
};
// Adding a kind before AddCustomer stops the build until the table has a row for it. Only the
// length is checked: reordering RewardKind needs the same reordering above.
static_assert(std::size(kBoosterOf) == static_cast<std::size_t>(SpinView::RewardKind::AddCustomer) + 1);

// One phase of the wheel's run: groups of steps, each (seconds per step, count).
struct StepGroup {
    float seconds;
    int count;
};
// 48 steps of 45 degrees are six full turns, slowing down over about 6.2 s.
constexpr StepGroup kFirstPhase[] = {{0.0625f, 16}, {0.0937f, 8}, {0.125f, 8}, {0.18f, 8}, {0.25f, 8}};
constexpr StepGroup kSecondPhaseTurn{0.25f, 8};
constexpr float kLastStepSeconds = 0.31f;

std::string Number(int value) {
    return std::to_string(value);
}

using meta::kFont;

} // namespace

const SpinView::SegmentReward& SpinView::RewardOf(int segment) {
    if (segment < 1 || segment > kSegments) return kRewards[0];
    return kRewards[static_cast<std::size_t>(segment)];
}

// Changes saved progress only, not the labels. Segment 5, for example, adds 2 AutoServe boosters,
// and segment 6 adds 5 diamonds.
void SpinView::BookReward(int segment) {
    if (segment < 1 || segment > kSegments) return;
    const SegmentReward& reward = RewardOf(segment);
    if (reward.kind == RewardKind::Coins)
        Storage::AddCoins(reward.amount);
    else if (reward.kind == RewardKind::Diamonds)
        Storage::AddDiamonds(reward.amount);
    else
        Storage::Boosters::Add(kBoosterOf[static_cast<std::size_t>(reward.kind)], reward.amount);
}

// Packs the date so that plain integer comparison follows the calendar: 7 March 2024 gives
// 20240307, which is less than 20240401.
int SpinView::TodayDate() {
    const LocalTime now = WallClock::getInstance().localNow();
    return now.year * 10000 + now.month * 100 + now.day;
}

Scene* SpinView::createScene() {
    return GameScene::create(SpinView::create());
}

SpinView* SpinView::create() {
    return makeInit<SpinView>();
}

bool SpinView::init() {
    InstallInput();
    countdownHours = countdownMinutes = countdownSeconds = 0;

    ApplyUiScale(this, kNarrowScreenExtraScale);

    BuildNodes();
    // Needs the nodes, as a running cooldown changes the spin button, the time panel and its
    // label. The hint code below in turn needs the spinState set here.
    CalculateTime();

    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    if (HINT_SPIN_SHOW) {
        closeButton->setOpacity(kDimmed);
        if (spinState == SpinState::Available) spinButton->setOpacity(kDimmed);
        meta::After(actionRunner, 0.5f, [this] { ShowIndication(1); });
    }
    return true;
}

void SpinView::InstallInput() {
    InstallSceneInput(
        this, [this](Touch& touch) { return OnTouchBegan(touch); },
        [this](int key) {
            if (key == KeyCode::Back) OnBack();
        });
}

void SpinView::BuildNodes() {
    const float changeX = static_cast<float>(ChangeX);
    // Under SCALE_TYPE 2 this moves the close button 40 to the right and the two counter panels 40
    // to the left, towards the screen's sides.
    const float edge = SCALE_TYPE == 2 ? 40.0f : 0.0f;

    actionRunner = Gen.GetSprite(this, 1.0f, "Level_Bg.png", kCentre);
    wheelBase = Gen.GetSprite(this, 1.0f, "CMN_Spin_ObjB.png", kCentre);
    wheel = Gen.GetSprite(this, 1.0f, "CMN_Spin_Wheel.png", kCentre);
    wheelPointer = Gen.GetSprite(this, 1.0f, "CMN_Spin_Rotate.png", Vec2(512, 690));
    wheelPointer->setAnchorPoint(Vec2(0.5f, 0.75f));

    spinButton = Gen.GetSprite(this, 1.0f, "CMN_Claim_Btn1.png", Vec2(512, 60));
    touches.Slot(0)
        .Slot(SpinGroup)
        .On({spinButton}, [this] { PressSpin(); })
        .When([this] { return spinState == SpinState::Available; })
        .Live();

    // Stays hidden with a placeholder text until CalculateTime finds a cooldown to show.
    timePanel = Gen.GetSprite(this, 1.0f, "CMN_Spin_Time.png", Vec2(815, 65));
    timePanel->setVisible(false);
    countdownLabel = Gen.createLabel(timePanel, "24h 00m", kFont, Vec2(170, 54), 34, Color3B::white(), 1);
    Gen.createLabel(timePanel, "Next Spin Availiable in:", kFont, Vec2(135, 125), 26, Color3B::white(), 1);

    closeButton = Gen.GetSprite(this, 0.0f, "Purchase_Close.png", Vec2(1100.0f - 1.5f * changeX + edge, 710));
    closeButton->setTag(kCloseNotYet);
    touches.Slot(0)
        .Slot(CloseGroup)
        .On({closeButton}, [this] { PressClose(); })
        .When([this] { return closeButton->getTag() == kCloseUsable; })
        .Live();
    // The button appears after 1 s, grows for 0.5 s, and takes taps only once its tag says it is
    // usable.
    closeButton->runAction(Sequence::create(DelayTime::create(1.0f),
                                            EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                            CallFunc::create([this] { closeButton->setTag(kCloseUsable); })));

    coinPanel = Gen.GetSprite(this, 0.85f, "Cmn_CPanel.png", Vec2(changeX - edge, 730), 1);
    diamondPanel = Gen.GetSprite(this, 0.85f, "Cmn_DPanel.png", Vec2(changeX - edge, 680), 1);
    coinLabel = Gen.createLabel(coinPanel, Number(Storage::GetTotalCoin()), kFont, Vec2(110, 33), 26,
                                meta::kTextBrown, 1);
    diamondLabel = Gen.createLabel(diamondPanel, Number(Storage::GetTotalDiamond()), kFont, Vec2(110, 33), 26,
                                   meta::kTextBrown, 1);
}

void SpinView::CalculateTime() {
    const int today = TodayDate();
    const int now = WallClock::getInstance().secondsOfDay();
    const int spinDate = Storage::SpinCooldown::GetDate();

    // No cooldown stored, or one from an earlier date (an older save's day of the month 1..31 is
    // such a date too): the spin is available.
    if (spinDate == 0) {
        spinState = SpinState::Available;
        return;
    }
    if (spinDate < today) {
        Storage::SpinCooldown::Clear();
        spinState = SpinState::Available;
        return;
    }

    // Today's spin (or a date ahead of the clock): 24 hours from the spin's second of the day.
    // A second of the day out of range is read as the nearest valid one, so the countdown always
    // starts between 1 s and 24 h and ends.
    int spinTime = Storage::SpinCooldown::GetTime();
    if (spinTime < 0) spinTime = 0;
    if (spinTime >= kCooldownSeconds) spinTime = kCooldownSeconds - 1;
    // The absolute difference also covers a clock that now reads earlier than the spin, so the
    // result never exceeds 24 hours. A spin at 10:00 (36000) seen at 14:00 (50400) leaves 86400 -
    // 14400 = 72000 s, or 20 hours.
    const int remaining = kCooldownSeconds - std::abs(now - spinTime);

    spinState = SpinState::CoolingDown;
    spinButton->setOpacity(kSpent);
    timePanel->setVisible(true);
    countdownHours = remaining / 3600;
    // Whole minutes less those already counted as hours: 5025 s is 1 hour, 83 - 60 = 23 minutes
    // and 45 seconds.
    countdownMinutes = remaining / 60 - 60 * countdownHours;
    countdownSeconds = remaining % 60;
    ShowCountdown();
    schedule([this](float dt) { Timer(dt); }, 1.0f, kTimerKey);
}

void SpinView::ShowCountdown() {
    countdownLabel->setString(
        meta::Format("%.2d:%.2d:%.2d", countdownHours, countdownMinutes, countdownSeconds));
}

void SpinView::Timer(float) {
    // Borrows from the next larger unit as in a subtraction by hand: 01:00:00 becomes 00:59:59.
    // The three fields are the countdown itself; the clock is not read again here.
    if (--countdownSeconds < 0) {
        countdownSeconds = 59;
        if (--countdownMinutes < 0) {
            countdownMinutes = 59;
            --countdownHours;
        }
    }
    // Never below zero, so the end is always met.
    if (countdownHours < 0) countdownHours = countdownMinutes = countdownSeconds = 0;
    ShowCountdown();
    if (countdownHours == 0 && countdownMinutes == 0 && countdownSeconds == 0) EndCooldown();
}

void SpinView::EndCooldown() {
    // Stops the timer first, so no further tick counts below zero. Clearing the stored cooldown
    // makes the next CalculateTime find the spin available too.
    unschedule(kTimerKey);
    timePanel->setVisible(false);
    spinButton->setOpacity(kLive);
    spinState = SpinState::Available;
    Storage::SpinCooldown::Clear();
}

bool SpinView::OnTouchBegan(Touch& touch) {
    // The touch is still reported as taken, but no button sees it. A spin sets the lock until the
    // wheel stops; closing or going back leaves it set, so the screen cannot be popped twice.
    if (touchLock) return true;
    const Vec2 point = touch.getLocation();
    touches.Dispatch({point, point});
    return true;
}

void SpinView::PressSpin() {
    sfx::Play("BtnClick.mp3");
    spinButton->setOpacity(kSpent);
    touchLock = true;
    press::PressPulse(spinButton);
    // Stage 1 means the tutorial is pointing at this button, so its text and spotlight go away and
    // the hint is recorded as done.
    if (hintStage == 1) {
        Gen.ClearInstruction(this);
        spotlight->stopAllActions();
        spotlight->setPosition(ParkPosition);
        Storage::Hints::SetDone(savedkey::kHintSpin);
    }

    // The spin, its cooldown and its reward are decided and booked together (with the hint flag).
    spinState = SpinState::Spinning;
    drawnSegment = RandomGenerator::getInstance().randomInt(1, kSegments);
    {
        // The inner braces set the batch's lifetime: cooldown and reward are both written while it
        // exists, and it ends before the wheel starts. As the reward is saved here, leaving during
        // the animation does not lose it.
        Storage::Batch batch;
        Storage::SpinCooldown::Set(TodayDate(), WallClock::getInstance().secondsOfDay());
        BookReward(drawnSegment);
    }

    SpinStart();
}

void SpinView::PressClose() {
    sfx::Play("ClosePop.mp3");
    closeButton->setTag(kClosePressed);
    touchLock = true;
    HINT_SPIN_SHOW = false;
    if (hintStage != 0) {
        Gen.ClearInstruction(this);
        spotlight->stopAllActions();
        spotlight->setPosition(ParkPosition);
    }
    press::PressPulse(closeButton, [] { Director::getInstance()->popScene(); });
}

void SpinView::OnBack() {
    // The tutorial has to be left by the close button, whose handler clears HINT_SPIN_SHOW; until
    // then the back key does nothing.
    if (touchLock || HINT_SPIN_SHOW) return;
    touchLock = true;
    meta::After(actionRunner, 0.2f, [] { Director::getInstance()->popScene(); });
}

void SpinView::Tick(bool slow) {
    sfx::Play("SpinRoll.mp3");
    const float swing = slow ? 0.1f : 0.05f;
    // The fastest steps last 0.0625 s but a swing takes 2 x 0.05 = 0.1 s, so a tick can arrive
    // during the previous swing. Stopping it and returning to 0 starts every swing from rest.
    wheelPointer->stopAllActions();
    wheelPointer->setRotation(0.0f);
    wheelPointer->runAction(Sequence::create(RotateTo::create(swing, 10.0f), RotateTo::create(swing, 0.0f)));
}

namespace {

// A step of the wheel: a 45-degree clockwise turn, with the tick at its start.
void AddSteps(std::vector<FiniteTimeActionPtr>& into, float seconds, int count, std::function<void()> tick) {
    // The parts of a Spawn start together and it lasts as long as its longest part. The
    // half-length delay therefore adds no time, and each step takes exactly `seconds`.
    for (int i = 0; i < count; ++i)
        into.push_back(Spawn::create(RotateBy::create(seconds, SpinView::kStepDegrees),
                                     DelayTime::create(seconds / 2.0f), CallFunc::create(tick)));
}

} // namespace

// The segment does not matter yet: this phase is the same for every result and passes on to
// SpinStop as its last action.
void SpinView::SpinStart() {
    std::vector<FiniteTimeActionPtr> steps;
    for (const StepGroup& group : kFirstPhase)
        AddSteps(steps, group.seconds, group.count, [this] { Tick(false); });
    steps.push_back(CallFunc::create([this] { SpinStop(); }));
    wheel->runAction(Sequence::createWithVector(std::move(steps)));
}

void SpinView::SpinStop() {
    const int segment = drawnSegment;
    std::vector<FiniteTimeActionPtr> steps;
    AddSteps(steps, kSecondPhaseTurn.seconds, kSecondPhaseTurn.count, [this] { Tick(true); });
    // After one more full turn, this decides where the wheel stops. Segment 3 adds three steps,
    // 135 degrees in 0.93 s; segment 8 adds a whole turn and ends at the starting angle.
    AddSteps(steps, kLastStepSeconds, segment, [this] { Tick(true); });
    steps.push_back(CallFunc::create([this, segment] {
        touchLock = false;
        ReceivedItem(segment);
    }));
    wheel->runAction(Sequence::createWithVector(std::move(steps)));
}

// Shows the prize and must not book it again, since PressSpin has done so. Granted also keeps the
// spin button's condition false.
void SpinView::ReceivedItem(int segment) {
    spinState = SpinState::Granted;
    const SegmentReward& reward = RewardOf(segment);
    if (segment >= 1 && segment <= kSegments) {
        if (reward.kind == RewardKind::Coins)
            FlyCurrency(true);
        else if (reward.kind == RewardKind::Diamonds)
            FlyCurrency(false);
        else
            ShowBooster(reward);
    }
    // The 1 s wait matches the 0.2 + 0.8 s a booster icon is on screen, so the spotlight moves on
    // when the icon is gone.
    if (hintStage == 1) meta::After(actionRunner, 1.0f, [this] { ShowIndication(2); });
}

void SpinView::FlyCurrency(bool coins) {
    // The prize is in saved progress already: the flight shows it, and the panel shows the saved
    // total when the first sprite lands.
    const Currency currency = coins ? Currency::Coins : Currency::Diamonds;
    // The label still holds the total from before the spin, because nothing has updated it since
    // BuildNodes.
    const CounterPanel panel{currency, coins ? coinPanel : diamondPanel, coins ? coinLabel : diamondLabel};
    RunCurrencyFlight(this, actionRunner, flights::Spin(currency, panel.panel->getPosition()), &panel, {});
}

void SpinView::ShowBooster(const SegmentReward& reward) {
    sfx::Play("spin_itemget.mp3");
    // Only booster rewards have an icon name; for coins and diamonds it is null, so ReceivedItem
    // sends those to FlyCurrency. The count label is a child of the icon and so grows, rises and
    // is removed with it.
    Sprite* icon = Gen.GetSprite(this, 0.0f, reward.icon, kCentre, 7);
    const Vec2 centre = Gen.GetCenter(icon);
    Label* count =
        Gen.createLabel(icon, meta::Format("+%d", reward.amount), kFont,
                        Vec2(centre.x + icon->getContentSize().width, centre.y), 42, Color3B::white(), 1);
    count->enableOutline(Color4B(0, 0, 0, 255), 2);
    icon->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f), MoveBy::create(0.8f, Vec2(0, 80)),
                                     RemoveSelf::create()));
}

void SpinView::ShowIndication(int stage) {
    // The tutorial hands out no spin during a cooldown: it goes straight to the close button.
    if (stage == 1 && spinState != SpinState::Available) stage = 2;

    closeButton->setOpacity(kDimmed);
    // A button spent by a spin or a cooldown has opacity 150 and keeps it; only a live one is
    // dimmed.
    if (spinButton->getOpacity() == kLive) spinButton->setOpacity(kDimmed);
    Sprite* target = stage == 1 ? spinButton : closeButton;

    meta::ShowSpotlight(this, spotlight, target->getPosition(), target);
    hintStage = stage;
}
