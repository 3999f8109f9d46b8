#pragma once

#include "engine/Forward.h"

// The kitchen's intro panel: the tutorial spotlight, the panel with its text and guide character,
// and the "Tap to continue" label of the failure panel. It places and parks; the tutorial gate and
// the failure panel decide what it shows.
class IntroPanel {
public:
    // Builds the nodes on `layer`, parked or hidden.
    void Build(engine::Node* layer);
    // Side 1 puts the panel on the left, unflipped; any other side on the right, flipped.
    void Place(int side);
    // Side 1 or 2 as Place; 3 and 4 move the panel right or left keeping its orientation.
    void PlaceForStep(int side);
    // Spotlight and panel back to ParkPosition.
    void Park();

    engine::Sprite* spotlight = nullptr;
    engine::Sprite* introPanel = nullptr;
    engine::Label* introText = nullptr;
    engine::SkeletonNode* guide = nullptr;
    engine::Label* continueLabel = nullptr;
};
