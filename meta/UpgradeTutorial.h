#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

// The first kitchen's upgrade lesson on level 5 (HINT_UPGRADE 1): the tap it waits for (the
// bread, UPGRADE, close), the spotlight and pointing hand on it, and the guide's panel. Its
// spotlight lights nothing and the hand shows at once.
class UpgradeTutorial {
public:
    // The taps it waits for: the first food, the upgrade button, the close button, none.
    enum TouchCode : int { kCodeFirstFood = 1, kCodeUpgrade = 2, kCodeClose = 31, kCodeNone = 1111 };

    // Whether the lesson runs (HINT_UPGRADE 1).
    static bool Running();

    // The spotlight and the guide's panel (parked) on `screen`; the foods of `truck` and the
    // close button are what the steps point at.
    void Build(engine::Node* screen, int truck, const engine::Node* closeButton);
    // The guide's panel on the left (1) or the right.
    void Place(int side);
    // Step 1 (the first food), 2 (UPGRADE) or 3 (close): the spotlight and hand on it.
    void Show(int step);
    // The gate of a tap with `code`: outside the lesson every tap passes; in it, only the awaited
    // one, which clears the step.
    bool Take(int code);
    // Hides the spotlight and the hand and keeps the step (shown again later).
    void Hide();
    bool Awaits(int code) const { return expected == code; }
    int Expected() const { return expected; }
    engine::Sprite* Spotlight() const { return spotlight; }

private:
    engine::Node* screen = nullptr;
    int truck = 0;
    const engine::Node* closeButton = nullptr;
    engine::Sprite* spotlight = nullptr;
    engine::Sprite* introPanel = nullptr;
    engine::Label* introText = nullptr;
    engine::SkeletonNode* guide = nullptr;
    int expected = kCodeNone;
};
