#pragma once

// The kitchen's HUD: the target with its progress bar, the customer count or the clock, the
// extra-target badge, the combo, the pause and restart buttons, the two in-level booster buttons
// with their counts and locks, and the three start-booster indicators. It builds and shows; the
// skeleton wires the taps and runs the clock.
#include "engine/Forward.h"
#include <array>

// What the HUD shows of the level when it is built.
struct HudLevel {
    int levelType = 0;
    int levelTarget = 0;
    int totalCustomers = 0;
    bool extraTarget = false;
    bool cupcakeOpen = false;
    bool autoServeOpen = false;
};

class KitchenHud {
public:
    // Builds every HUD node on `layer`, the buttons first.
    void Build(engine::Node* layer, const HudLevel& shown);
    // Pops in the indicator of start booster 0..2 (no burn, instant cook, double coin) and pulses it.
    void StartBoosterIndicator(int index);
    // The progress label "progress/target" and the bar running to its percent over 0.3 s.
    void ShowProgress(int progress, int target);
    // A booster count: "+" at scale 1.5 when none is left.
    static void SetBoosterLabel(engine::Label* label, int count);

    engine::Sprite* hudPanel = nullptr;
    engine::Sprite* targetIcon = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Sprite* customerIcon = nullptr;
    engine::Label* customersLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Sprite* extraTargetIcon = nullptr;
    engine::Label* comboLabel = nullptr;
    engine::ProgressTimer* comboBar = nullptr;
    engine::Sprite* pauseButton = nullptr;
    engine::Sprite* restartButton = nullptr;
    engine::Sprite* cupcakeButton = nullptr;
    engine::Sprite* autoServeButton = nullptr;
    engine::Label* cupcakeCount = nullptr;
    engine::Label* autoServeCount = nullptr;
    engine::Sprite* cupcakeLock = nullptr;
    engine::Sprite* autoServeLock = nullptr;
    std::array<engine::Sprite*, 3> boosterIndicator{};

private:
    void BuildButtons(engine::Node* layer, const HudLevel& shown, float top, float cx);
    engine::Sprite* BoosterButton(engine::Node* layer, const char* image, float y, float cx,
                                  engine::Label*& count, engine::Sprite*& lock, int saved, bool unlocked);
    void BuildIndicators(engine::Node* layer, float top, float cx);
    void BuildCounters(engine::Node* layer, const HudLevel& shown, float top);
    void BuildCombo(engine::Node* layer, float top);
};
