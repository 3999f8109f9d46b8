/*
 * Points the player at one tap at a time and turns away the others while the lesson runs. Show
 * sets the awaited code with the spotlight and hand, and Take compares each tap with it and clears
 * the step on a match. Build has to come first, since both use its nodes.
 */
#include "meta/UpgradeTutorial.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/GuidePanel.h"
#include "meta/MetaCommon.h"
#include "meta/UpgradeTables.h"

using namespace engine;

bool UpgradeTutorial::Running() {
    return HINT_UPGRADE == 1;
}

void UpgradeTutorial::Build(Node* layer, int truckNo, const Node* close) {
    screen = layer;
    truck = truckNo;
    closeButton = close;
    spotlight = Gen.GetSprite(screen, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    introPanel = Gen.GetSprite(screen, 1.0f, "CMN_Intro_Panel.png", ParkPosition, 15);
    introText = Gen.createLabel(introPanel, "Tap On The Breads", meta::kFont, Vec2(383.0f, 118.0f), 28.0f,
                                Color3B::black(), 1);
    introText->setWidth(350.0f);
    introText->setAlignment(TextHAlignment::Center);
    guide = Gen.GetSpineAnimation(introPanel, 0.8f, "KPW_popop_2", Vec2(140.0f, -167.0f), "Happy_3");
}

void UpgradeTutorial::Place(int side) {
    guide_panel::Place(introPanel, guide, introText, side);
}

void UpgradeTutorial::Show(int step) {
    Vec2 at;
    switch (step) {
    case 1: {
        const upgrade::Item* first = upgrade::FindItem(truck, upgrade::kFoodTab, 1);
        const upgrade::Item* second = upgrade::FindItem(truck, upgrade::kFoodTab, 2);
        // Returning before anything changes leaves the previous step and its awaited code in
        // place.
        if (first == nullptr || second == nullptr) return;
        // The point combines two foods: the column of the first and the height of the second, less
        // 50.
        at = Vec2(first->grid.x, second->grid.y - 50.0f);
        expected = kCodeFirstFood;
        break;
    }
    case 2:
        at = Vec2(512.0f, 164.0f);
        expected = kCodeUpgrade;
        break;
    case 3:
        // Read when the step is shown, so a button moved since Build is still found.
        at = closeButton->getPosition();
        expected = kCodeClose;
        break;
    default:
        return;
    }
    Gen.ClearInstruction(screen);
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    spotlight->runAction(ScaleTo::create(0.2f, 1.0f));
    Gen.SetScaleInstruction(screen, at, 0.0f);
}

bool UpgradeTutorial::Take(int code) {
    if (!Running()) return true;
    // A wrong tap changes nothing, so the hand stays.
    if (code != expected) return false;
    Gen.ClearInstruction(screen);
    // The guide's panel is parked too, so Place is needed again for a later step.
    introPanel->setPosition(ParkPosition);
    spotlight->stopAllActions();
    spotlight->setPosition(ParkPosition);
    expected = kCodeNone;
    return true;
}

// The awaited code is kept, so Take still refuses other taps while the hand is hidden.
void UpgradeTutorial::Hide() {
    Gen.ClearInstruction(screen);
    spotlight->setPosition(ParkPosition);
}
