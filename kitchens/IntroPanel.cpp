// The kitchen's intro panel: build, placing by side and parking.
#include "kitchens/IntroPanel.h"
#include "kitchens/KitchenShared.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/GuidePanel.h"

using namespace engine;
using kitchenshared::kFont;

// The text and the guide are children of introPanel and travel with it. The continue label hangs
// on the layer itself, at its final position, so it is hidden by visibility instead of being
// parked.
void IntroPanel::Build(Node* layer) {
    spotlight = Gen.GetSprite(layer, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    introPanel = Gen.GetSprite(layer, 1.0f, "CMN_Intro_Panel.png", ParkPosition, 15);
    introText = Gen.createLabel(introPanel, "Tap On The Breads", kFont, Vec2(383.0f, 118.0f), 28.0f,
                                Color3B(0, 0, 0), 1);
    introText->setDimensions(350.0f, 0.0f);
    introText->setHorizontalAlignment(TextHAlignment::Center);
    guide = Gen.GetSpineAnimation(introPanel, 0.8f, "KPW_popop_2", Vec2(140.0f, -167.0f), "Happy_3");
    continueLabel = Gen.createLabel(layer, "Tap to continue", kFont, Vec2(512.0f, 120.0f), 36.0f,
                                    Color3B(255, 255, 255), 16);
    continueLabel->setVisible(false);
}

void IntroPanel::Place(int side) {
    guide_panel::Place(introPanel, guide, introText, side);
}

// A side outside 1..4 leaves the panel where it stands, so a step without a side of its own can
// pass 0.
void IntroPanel::PlaceForStep(int side) {
    if (side == 1 || side == 2) {
        Place(side);
    } else if (side == 3) {
        introPanel->setPosition(guide_panel::kRight); // keeps the orientation of the step before
    } else if (side == 4) {
        // Only the position changes, so the flip set by the last Place call stays.
        introPanel->setPosition(guide_panel::kLeft);
    }
}

// The continue label is not touched here; whoever showed it has to hide it.
void IntroPanel::Park() {
    spotlight->setPosition(ParkPosition);
    introPanel->setPosition(ParkPosition);
}
