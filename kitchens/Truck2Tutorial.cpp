// The burger kitchen's lessons: the burger, hotdog and fries lines, and the cupcake and auto-serve
// boosters.
#include "kitchens/Truck2.h"

#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "foundation/Customer.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"

using namespace engine;

namespace {

constexpr const char* kCupcakeHintKey = "HINTCUPCAKE";
constexpr const char* kAutoServeHintKey = "HINTASERVE";

} // namespace

// ---- Tutorials ----------------------------------------------------------------------------------------

bool Truck2::StartTutorial() {
    SettingsStore& store = SettingsStore::getInstance();
    if (level == 22 && !store.getBoolForKey(kCupcakeHintKey)) {
        IS_HINT = true;
        cupcakeTutorial = true;
        CallCustomer();
        pendingSpawns = 0;
        return true;
    }
    if (level == 25 && !store.getBoolForKey(kAutoServeHintKey)) {
        IS_HINT = true;
        autoServeTutorial = true;
        CallCustomer();
        pendingSpawns = 0;
        return true;
    }
    if (IsTutorialLevel()) {
        IS_HINT = true;
        CallCustomer();
        pendingSpawns = level == 21 ? 0 : 3;
        return true;
    }
    return false;
}

int Truck2::LastTutorialCode() const {
    switch (level) {
    case 21:
        return CokeGlass;
    case 22:
        return CupcakeButton;
    case 24:
    case 32:
    case 48:
        return HotdogPlateCode;
    case 25:
        return AutoServeButton;
    case 28:
    case 42:
        return BurgerPlateCode;
    case 38:
        return FriesBox;
    default:
        return 0;
    }
}

// A tutorial hook: the next step shows on the next frame, while tutorial mode lasts.
void Truck2::NextStep(int step) {
    if (!IS_HINT) return;
    After(0.0f, [this, step] { ShowIndication(step); });
}

bool Truck2::LineTutorial(bool hotdog) const {
    if (hotdog) return level == 24 || level == 32 || level == 48;
    return level == 21 || level == 28 || level == 42;
}

void Truck2::ShowTutorialStep(const char* text, Vec2 spotlightAt, bool withPointer, int code, int side) {
    ShowStep(text, spotlightAt, withPointer ? spotlightAt : ParkPosition, code, side);
}

void Truck2::ParkStepPointer() {
    pointer->setPosition(ParkPosition);
}

void Truck2::PlaceStepPointer(Vec2 at) {
    pointer->setPosition(at);
}

void Truck2::ShowIndication(int step) {
    constexpr int kLeft = 1;
    constexpr int kRight = 2;
    const int wait = traits.noStepCode;
    if (level == 21 || level == 28 || level == 42) {
        switch (step) {
        case 1:
            ShowTutorialStep("Tap on the Bun", {380.0f, 90.0f}, true, BurgerBuns, kRight);
            break;
        case 2:
            ShowTutorialStep("Tap on the Tikki", {-21.0f, 86.0f}, true, TikkiTray, kRight);
            break;
        case 3:
            ShowTutorialStep("Wait while your tikki is processing", {-29.0f, 253.0f}, false, wait, kRight);
            break;
        case 4:
            ShowTutorialStep("Tap on the Tikki", {-29.0f, 253.0f}, true, StoveTikki, kRight);
            break;
        case 5:
            ShowTutorialStep("Tap on the plate", {367.0f, 210.0f}, true, BurgerPlateCode, kRight);
            break;
        case 6:
            ShowTutorialStep("Tap on the coke", {1060.0f, 230.0f}, true, CokeGlass, kLeft);
            break;
        case 7:
            ShowTutorialStep("Tap on the cheese", {760.0f, 100.0f}, true, Cheese, kRight);
            break;
        case 8:
            ShowTutorialStep("Tap on the tomato", {724.0f, 213.0f}, true, Tomato, kLeft);
            break;
        default:
            break;
        }
        return;
    }
    if (level == 24 || level == 32 || level == 48) {
        switch (step) {
        case 1:
            ShowTutorialStep("Tap on the Bun", {561.0f, 103.0f}, true, HotdogBuns, kLeft);
            break;
        case 2:
            ShowTutorialStep("Tap on the sasauge", {965.0f, 92.0f}, true, SausageTray, kLeft);
            break;
        case 3:
            ShowTutorialStep("Wait while your sasauge is processing", {899.0f, 237.0f}, false, wait, kLeft);
            break;
        case 4:
            ShowTutorialStep("Tap on the sasauge", {899.0f, 237.0f}, true, SausagePan, kLeft);
            break;
        case 5:
            ShowTutorialStep("Tap on the plate", {558.0f, 212.0f}, true, HotdogPlateCode, kLeft);
            break;
        case 6:
            ShowTutorialStep("Tap on the cabbage", {713.0f, 312.0f}, true, Cabbage, kLeft);
            break;
        case 7:
            ShowTutorialStep("Tap on the sauce", {660.0f, 400.0f}, true, Sauce, kLeft);
            break;
        default:
            break;
        }
        return;
    }
    if (level == 38) {
        switch (step) {
        case 1:
            ShowTutorialStep("Tap on the Fries Machine", {149.0f, 128.0f}, true, FriesMachine, kRight);
            break;
        case 2:
            ShowTutorialStep("Wait while your fries is being ready", {149.0f, 128.0f}, false, wait, kRight);
            break;
        case 3:
            ShowTutorialStep("Tap on the fries box", {195.0f, 280.0f}, false, FriesBox, kRight);
            break;
        default:
            break;
        }
        return;
    }
    if (level == 22 && cupcakeTutorial) {
        if (step == 1) {
            const Customer* first = customers.empty() ? nullptr : customers.front();
            const Vec2 at = first != nullptr ? first->getPosition() + Vec2(-80.0f, 210.0f) : Vec2();
            ShowTutorialStep("Customer losing their patient", at, false, expectedTouchCode, kRight);
            spotlight->runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] {
                                                      After(0.0f, [this] { ShowIndication(2); });
                                                  })));
        } else if (step == 2) {
            ShowTutorialStep("Give cupcake to customers and refill their patient level",
                             cupcakeButton->getPosition(), false, CupcakeButton, kRight);
        }
        return;
    }
    if (level == 25 && autoServeTutorial && step == 1) {
        ShowTutorialStep("Give instant food to the customer", autoServeButton->getPosition(), false,
                         AutoServeButton, kRight);
    }
}

void Truck2::CallThreeCustomers() {
    std::vector<FiniteTimeActionPtr> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(DelayTime::create(3.0f));
        steps.push_back(CallFunc::create([this] { CallCustomer(); }));
        steps.push_back(DelayTime::create(0.5f));
    }
    actionRunner->runAction(Sequence::createWithVector(std::move(steps)));
}

// The lesson's first customer reaching its place shows the first step.
void Truck2::OnCustomerArrived(Customer* customer, bool replacement) {
    if ((!cupcakeTutorial && !autoServeTutorial) || replacement || customer != customers.front()) return;
    if (cupcakeTutorial) customer->SetCustLowProgress();
    After(1.2f, [this] { ShowIndication(1); });
}

// A booster spent ends its lesson: the key is saved and three customers follow.
void Truck2::EndBoosterLesson(bool& lesson, const char* key) {
    if (!lesson) return;
    lesson = false;
    SettingsStore& store = SettingsStore::getInstance();
    store.setBoolForKey(key, true);
    store.flush();
    CallThreeCustomers();
}

void Truck2::OnCupcakeGiven(int serial) {
    (void)serial;
    EndBoosterLesson(cupcakeTutorial, kCupcakeHintKey);
}

void Truck2::OnAutoServeUsed() {
    EndBoosterLesson(autoServeTutorial, kAutoServeHintKey);
}
