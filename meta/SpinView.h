#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "foundation/TapRoutes.h"

// The lucky spin, pushed over the level map with a 0.3-s fade: a wheel of eight segments that can
// be spun once for free, then not again until the next calendar day (or until the on-screen
// countdown of 24 hours from the spin has run out). It pops itself through its close button or
// the back key.
//
// Saved keys of its own: "SpinDate", the local date of the spin that started the cooldown as one
// integer yyyymmdd (0: no cooldown; an older save's day of the month 1..31 reads as a date long
// past), and "SpinTime", the second of that local day (0..86399).
//
// A spin draws its segment and books the reward together with the cooldown in one flush at the
// tap, so a kill while the wheel turns or while the reward flies loses nothing and pays nothing
// twice; the wheel then runs to the drawn segment and the flight only animates what was booked.
class SpinView : public engine::Layer {
public:
    static engine::Scene* createScene();
    // A new, built layer owned by the autorelease pool; null when the build fails.
    static SpinView* create();

    const char* typeName() const override { return "SpinView"; }
    bool init() override;

    // Decides at build whether the spin is available, and starts the countdown when it is not.
    void CalculateTime();
    // The countdown tick, every second while it runs.
    void Timer(float dt);
    // The two phases of the wheel's run: 48 quick steps, then 8 + segment slow ones.
    void SpinStart();
    void SpinStop();
    // Shows the reward of the segment (already booked at the tap): flights or the booster icon.
    void ReceivedItem(int segment);
    // The spin tutorial: stage 1 points at the spin button, stage 2 at the close button.
    void ShowIndication(int stage);

    // ---- Tables ------------------------------------------------------------------------------
    enum class RewardKind { Coins, Diamonds, CupCake, InstaCook, NoBurn, AutoServe, Timer, AddCustomer };
    struct SegmentReward {
        RewardKind kind;
        int amount;
        const char* icon; // booster segments only
    };
    static constexpr int kSegments = 8;
    // Segment 1..8 (index 0 unused).
    static const SegmentReward& RewardOf(int segment);
    // Books a segment's reward in saved progress (one flush). Segments outside 1..8 book nothing.
    static void BookReward(int segment);

    static constexpr float kStepDegrees = 45.0f;
    // Steps of the first phase and their total turn.
    static constexpr int kFirstPhaseSteps = 48;
    // Degrees the wheel has turned at the end of a run that drew `segment`.
    static constexpr float FinalRotation(int segment) { return 2520.0f + kStepDegrees * segment; }
    static constexpr int kCooldownSeconds = 86400;

    // Today's local date as yyyymmdd, from the engine's wall clock.
    static int TodayDate();

    enum class SpinState { Available, Spinning, Granted, CoolingDown };

    // ---- State and nodes (read by tests and tools) -------------------------------------------
    SpinState spinState = SpinState::Available;
    bool touchLock = false;
    int hintStage = 0;
    int drawnSegment = 0;
    int countdownHours = 0;
    int countdownMinutes = 0;
    int countdownSeconds = 0;

    engine::Sprite* actionRunner = nullptr;
    engine::Sprite* wheelBase = nullptr;
    engine::Sprite* wheel = nullptr;
    engine::Sprite* wheelPointer = nullptr;
    engine::Sprite* spinButton = nullptr;
    engine::Sprite* timePanel = nullptr;
    engine::Label* countdownLabel = nullptr;
    engine::Sprite* closeButton = nullptr;
    engine::Sprite* coinPanel = nullptr;
    engine::Sprite* diamondPanel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* diamondLabel = nullptr;
    engine::Sprite* spotlight = nullptr;

private:
    // Where a touch lands: the spin button, then (in the same touch) the close button.
    enum TouchGroup : int { SpinGroup, CloseGroup };

    void InstallInput();
    void BuildNodes();
    bool OnTouchBegan(engine::Touch& touch);
    void OnBack();
    void PressSpin();
    void PressClose();
    void ShowCountdown();
    void EndCooldown();
    // One step's sound and pointer swing; `slow` is the second phase's swing.
    void Tick(bool slow);
    void FlyCurrency(bool coins);
    void ShowBooster(const SegmentReward& reward);

    taps::Table touches{this};
};
