/*
 * Runs the noodle kitchen's tutorial: StartTutorial begins the lesson on tutorial levels only,
 * Hint shows a script step through ShowIndication after a delay, and the pointer is put away by
 * moving it to ParkPosition, not by changing its visibility.
 */
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"

using namespace engine;
using namespace truck3;

// ---- Tutorials ----------------------------------------------------------------------------------------

bool Truck3::StartTutorial() {
    if (!IsTutorialLevel()) return false;
    StartLesson();
    return true;
}

int Truck3::LastTutorialCode() const {
    return LastCodeOf(kScripts, level);
}

void Truck3::Hint(float delay, int step) {
    After(delay, [this, step] { ShowIndication(step); });
}

void Truck3::ShowIndication(int step) {
    ShowScriptStep(kScripts, step);
}

void Truck3::ParkStepPointer() {
    hintPointer->setPosition(ParkPosition);
}

void Truck3::PlaceStepPointer(Vec2 at) {
    hintPointer->setPosition(at);
}
