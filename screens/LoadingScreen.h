#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"

// The scene shown at start and between a finished level and the level map: a bar fills in 4 s
// while three dots blink and a random tip shows, then it hands over to the main menu (no level
// chosen yet) or the level map. After a level it also asks for an interstitial ad. It takes no
// input: touches are swallowed and the back key does nothing.
class LoadingScreen : public engine::Layer {
public:
    static constexpr float kLoadSeconds = 4.0f;
    static constexpr float kInterstitialDelay = 0.2f;
    static constexpr int kHintSlots = 50;
    static constexpr const char* kTips[4] = {
        "Tips : Use Dustbin to put unused item",
        "Tips : Use Booster for easy cook",
        "Tips : Don't forget to upgrade items",
        "Tips : See hint for how to cook diffrent items",
    };

    // A new scene holding a new loading screen.
    static engine::Scene* createScene();
    // A new loading screen, built and auto-released; null when the build fails.
    static LoadingScreen* create();

    const char* typeName() const override { return "LoadingScreen"; }
    bool init() override;

    // Leaves the loading scene: the level map (fade of 0 s) once a level was chosen, else the
    // main menu (0.5-s fade).
    void replaceview();
    // Clears hint slot i (1..50); other indices are ignored.
    void ShowIndication(int i);

    engine::ProgressTimer* loadingBar = nullptr;
    engine::Sprite* loadingDots[3] = {};
    engine::Label* tipLabel = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Sprite* loadingText = nullptr;
    engine::SkeletonNode* character = nullptr;
    // Indexed 1..50 (entry 0 unused), 1000 when built.
    int hintSlots[kHintSlots + 1] = {};

private:
    void InstallInput();
    void BuildNodes();
    void StartDots();
};
