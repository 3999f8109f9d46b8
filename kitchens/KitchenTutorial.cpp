// The kitchen skeleton's touch and tutorial gate: where a tap lands, the gate that lets only the
// awaited tap through while a tutorial runs, and the step driver over a kitchen's scripts.
#include "kitchens/KitchenBase.h"

#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Customer.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "screens/PopupManager.h"

using namespace engine;

// ---- Touch --------------------------------------------------------------------------------------------

bool KitchenBase::OnTouchBegan(Touch& touch) {
    const Vec2 p = convertToNodeSpace(touch.getLocation());

    // The first tap on the shown continue label moves failureState from 1 to 2, so this branch
    // can't open the popup twice. Progress is handed over before the popup shows.
    if (failureState == 1 && intro.continueLabel->isVisible()) {
        failureState = 2;
        ParkIntro();
        intro.continueLabel->setVisible(false);
        popupLayer->levelProgress = Progress();
        popupLayer->ShowSecondCPop();
        return true;
    }
    // PreLockTouch is asked before the lock is tested, so a kitchen can take a tap even while
    // touchLock is set.
    if (PreLockTouch()) return true;
    if (touchLock) return true;

    touches.Dispatch({touch.getLocation(), p});
    return true;
}

bool KitchenBase::CanTouch(int code) {
    if (!IS_HINT) return true;
    // A wrong tap changes nothing: the pointer and the awaited code stay.
    if (code != expectedTouchCode) return false;
    // Here the tap passes but the awaited code stays, so the same code is let through again.
    if (GateKeepsStep()) {
        ParkStepPointer();
        return true;
    }
    ParkStepPointer();
    // The last code ends the tutorial. After an earlier one noStepCode is awaited, which holds
    // back further taps until ShowStep sets the next code.
    if (code == LastTutorialCode()) IS_HINT = false;
    expectedTouchCode = traits.noStepCode;
    ParkIntro();
    return true;
}

void KitchenBase::IntroPosition(int side) {
    intro.Place(side);
}

void KitchenBase::ShowStep(const std::string& text, Vec2 spotlightAt, Vec2 pointer, int code, int side) {
    // An empty text keeps the sentence of the step before.
    if (!text.empty()) intro.introText->setString(text);
    intro.spotlight->setPosition(spotlightAt);
    PlaceStepPointer(pointer);
    expectedTouchCode = code != 0 ? code : traits.noStepCode;
    intro.PlaceForStep(side);
}

void KitchenBase::ParkStepPointer() {
    Gen.ClearInstruction(this);
}

void KitchenBase::PlaceStepPointer(Vec2 at) {
    // ParkPosition stands for "no pointer", so nothing is placed.
    if (at != ParkPosition) Gen.SetScaleInstruction(this, at, 0.0f);
}

void KitchenBase::ParkIntro() {
    intro.Park();
}

bool KitchenBase::ShowScriptStep(std::span<const TutorialScript> scripts, int step) {
    // False tells the caller that no script covers this level or that it has no such step; nothing
    // on screen has changed then.
    const TutorialScript* script = FindScript(scripts, level);
    const TutorialStep* row = script != nullptr ? FindStep(*script, step, level) : nullptr;
    if (row == nullptr) return false;

    Vec2 spot = row->spot;
    switch (row->anchor) {
    case StepAnchor::Fixed:
        break;
    case StepAnchor::FirstCustomer:
        // For this anchor the row's spot is an offset from the first customer.
        spot = customers.empty() ? Vec2() : customers.front()->getPosition() + row->spot;
        break;
    case StepAnchor::CupcakeButton:
        spot = hud.cupcakeButton->getPosition();
        break;
    case StepAnchor::AutoServeButton:
        spot = hud.autoServeButton->getPosition();
        break;
    }
    const Vec2 pointer = row->pointer == StepPointer::OnSpot ? spot
                         : row->pointer == StepPointer::At   ? row->pointerAt
                                                             : ParkPosition;
    // Keep leaves the awaited code as it is, so a step can change its text or spotlight without
    // changing the tap it waits for.
    const int code = row->code == TouchCode::Keep ? expectedTouchCode : row->code;
    ShowStep(row->text, spot, pointer, code, row->side);
    if (row->nextAfter > 0.0f) {
        const int next = step + 1;
        // The wait runs on the spotlight. The zero delay then passes the next step to
        // actionRunner, so ShowIndication doesn't run inside the spotlight's own action.
        intro.spotlight->runAction(DelayedCall::create(
            row->nextAfter, [this, next] { After(0.0f, [this, next] { ShowIndication(next); }); }));
    }
    return true;
}
