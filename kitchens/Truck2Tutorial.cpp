// The burger kitchen's lessons: the burger, hotdog and fries lines, and the cupcake and auto-serve
// boosters.
#include "kitchens/Truck2.h"

#include "engine/nodes/Sprite.h"
#include "foundation/Customer.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "kitchens/Truck2Layout.h"

using namespace engine;
using namespace truck2;

namespace {

constexpr const char* kCupcakeHintKey = savedkey::kHintCupcake;
constexpr const char* kAutoServeHintKey = savedkey::kHintAutoServe;

// The lessons. Levels 21, 28 and 42 teach the burger line on one script (21 ends with the coke,
// 28 and 42 with the plate after the cheese or the tomato); 24, 32 and 48 the hotdog line.
using enum StepPointer;
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr TutorialStep kBurgerSteps[] = {
    {1, 0, {380.0f, 90.0f}, OnSpot, {}, kRight, "Tap on the Bun", Truck2::BurgerBuns},
    {2, 0, {-21.0f, 86.0f}, OnSpot, {}, kRight, "Tap on the Tikki", Truck2::TikkiTray},
    {3, 0, {-29.0f, 253.0f}, None, {}, kRight, "Wait while your tikki is processing", TouchCode::Wait},
    {4, 0, {-29.0f, 253.0f}, OnSpot, {}, kRight, "Tap on the Tikki", Truck2::StoveTikki},
    {5, 0, {367.0f, 210.0f}, OnSpot, {}, kRight, "Tap on the plate", Truck2::BurgerPlateCode},
    {6, 0, {1060.0f, 230.0f}, OnSpot, {}, kLeft, "Tap on the coke", Truck2::CokeGlass},
    {7, 0, {760.0f, 100.0f}, OnSpot, {}, kRight, "Tap on the cheese", Truck2::Cheese},
    {8, 0, {724.0f, 213.0f}, OnSpot, {}, kLeft, "Tap on the tomato", Truck2::Tomato},
};
constexpr TutorialStep kHotdogSteps[] = {
    {1, 0, {561.0f, 103.0f}, OnSpot, {}, kLeft, "Tap on the Bun", Truck2::HotdogBuns},
    {2, 0, {965.0f, 92.0f}, OnSpot, {}, kLeft, "Tap on the sasauge", Truck2::SausageTray},
    {3, 0, {899.0f, 237.0f}, None, {}, kLeft, "Wait while your sasauge is processing", TouchCode::Wait},
    {4, 0, {899.0f, 237.0f}, OnSpot, {}, kLeft, "Tap on the sasauge", Truck2::SausagePan},
    {5, 0, {558.0f, 212.0f}, OnSpot, {}, kLeft, "Tap on the plate", Truck2::HotdogPlateCode},
    {6, 0, {713.0f, 312.0f}, OnSpot, {}, kLeft, "Tap on the cabbage", Truck2::Cabbage},
    {7, 0, {660.0f, 400.0f}, OnSpot, {}, kLeft, "Tap on the sauce", Truck2::Sauce},
};
constexpr TutorialStep kFriesSteps[] = {
    {1, 0, {149.0f, 128.0f}, OnSpot, {}, kRight, "Tap on the Fries Machine", Truck2::FriesMachine},
    {2, 0, {149.0f, 128.0f}, None, {}, kRight, "Wait while your fries is being ready", TouchCode::Wait},
    {3, 0, {195.0f, 280.0f}, None, {}, kRight, "Tap on the fries box", Truck2::FriesBox},
};
// The first customer's patience runs low (the spotlight above it); three seconds later the cupcake.
constexpr TutorialStep kCupcakeSteps[] = {
    {1,
     0,
     {-80.0f, 210.0f},
     None,
     {},
     kRight,
     "Customer losing their patient",
     TouchCode::Keep,
     StepAnchor::FirstCustomer,
     3.0f},
    {2,
     0,
     {},
     None,
     {},
     kRight,
     "Give cupcake to customers and refill their patient level",
     Truck2::CupcakeButton,
     StepAnchor::CupcakeButton},
};
constexpr TutorialStep kAutoServeSteps[] = {
    {1,
     0,
     {},
     None,
     {},
     kRight,
     "Give instant food to the customer",
     Truck2::AutoServeButton,
     StepAnchor::AutoServeButton},
};
constexpr int kCokeLesson[] = {21};
constexpr int kToppedBurgerLessons[] = {28, 42};
constexpr int kHotdogLessons[] = {24, 32, 48};
constexpr int kCupcakeLesson[] = {22};
constexpr int kAutoServeLesson[] = {25};
// The first two rows share kBurgerSteps and differ only in levels and closing code, so an edit to
// those steps reaches levels 21, 28 and 42 alike.
constexpr TutorialScript kScripts[] = {
    {kCokeLesson, kBurgerSteps, Truck2::CokeGlass},
    {kToppedBurgerLessons, kBurgerSteps, Truck2::BurgerPlateCode},
    {kHotdogLessons, kHotdogSteps, Truck2::HotdogPlateCode},
    {kFriesLesson, kFriesSteps, Truck2::FriesBox},
    {kCupcakeLesson, kCupcakeSteps, Truck2::CupcakeButton},
    {kAutoServeLesson, kAutoServeSteps, Truck2::AutoServeButton},
};

} // namespace

// ---- Tutorials ----------------------------------------------------------------------------------------

bool Truck2::StartTutorial() {
    // The booster lessons run on the levels the boosters open (their levels owe no replacements).
    if (level == traits.cupcakeFromLevel && !Storage::Hints::IsDone(kCupcakeHintKey)) {
        cupcakeTutorial = true;
        StartLesson();
        return true;
    }
    if (level == traits.autoServeFromLevel && !Storage::Hints::IsDone(kAutoServeHintKey)) {
        autoServeTutorial = true;
        StartLesson();
        return true;
    }
    if (!IsTutorialLevel()) return false;
    StartLesson();
    return true;
}

int Truck2::LastTutorialCode() const {
    return LastCodeOf(kScripts, level);
}

// A tutorial hook: the next step shows on the next frame, while tutorial mode lasts.
void Truck2::NextStep(int step) {
    // IS_HINT is tested when the hook fires, not again when the step appears; a booster lesson
    // that ends in between is caught by ShowIndication.
    if (!IS_HINT) return;
    After(0.0f, [this, step] { ShowIndication(step); });
}

bool Truck2::LineTutorial(bool hotdog) const {
    return LineLessonOf(level, hotdog) != nullptr;
}

void Truck2::ParkStepPointer() {
    pointer->setPosition(ParkPosition);
}

void Truck2::PlaceStepPointer(Vec2 at) {
    pointer->setPosition(at);
}

// The booster lessons show only while they last (their levels play normally once learnt).
void Truck2::ShowIndication(int step) {
    if (level == traits.cupcakeFromLevel && !cupcakeTutorial) return;
    if (level == traits.autoServeFromLevel && !autoServeTutorial) return;
    ShowScriptStep(kScripts, step);
}

// The lesson's first customer reaching its place shows the first step.
void Truck2::OnCustomerArrived(Customer* customer, bool replacement) {
    // Only the customer at the front of the list starts the script, so replacements do not show
    // step 1 again. The flags are tested first, so customers.front() is read only during a booster
    // lesson, and the list must not be empty then.
    if ((!cupcakeTutorial && !autoServeTutorial) || replacement || customer != customers.front()) return;
    if (cupcakeTutorial) customer->SetCustLowProgress();
    After(1.2f, [this] { ShowIndication(1); });
}

// A booster spent ends its lesson: the key is saved and three customers follow.
void Truck2::EndBoosterLesson(bool& lesson, const char* key) {
    if (!lesson) return;
    lesson = false;
    Storage::Hints::SetDone(key);
    CallCustomers(3);
}

void Truck2::OnCupcakeGiven(int) {
    EndBoosterLesson(cupcakeTutorial, kCupcakeHintKey);
}

void Truck2::OnAutoServeUsed() {
    EndBoosterLesson(autoServeTutorial, kAutoServeHintKey);
}
