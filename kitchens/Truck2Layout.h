#pragma once

// The burger kitchen's tables and small helpers, shared by its source files (not for other code):
// where the stations stand, from which level each part of the kitchen opens, the topping stations.

#include "engine/core/Action.h"
#include "engine/nodes/ParticleSystem.h"
#include "foundation/Dishes.h"
#include "kitchens/Truck2.h"

#include <cstdio>
#include <string>

namespace truck2 {

// ---- Station counts and unlocks ---------------------------------------------------------------------

// How many of a station the kitchen has: one more than the saved level of its appliance.
struct StationCountRow {
    int Truck2::*count;
    int appliance;
};
inline constexpr StationCountRow kStationCounts[] = {
    {&Truck2::stoveCount, 1}, {&Truck2::glassCount, 2}, {&Truck2::plateCount, 3},
    {&Truck2::panCount, 4},   {&Truck2::boxCount, 5},
};

// The parts of the kitchen that open from a level on.
struct Unlock {
    bool Truck2::*flag;
    int fromLevel;
};
inline constexpr Unlock kUnlocks[] = {
    {&Truck2::hotdogUnlocked, 24}, {&Truck2::cheeseUnlocked, 28}, {&Truck2::cabbageUnlocked, 32},
    {&Truck2::friesUnlocked, 38},  {&Truck2::tomatoUnlocked, 42}, {&Truck2::sauce1Unlocked, 48},
    {&Truck2::sauce2Unlocked, 51},
};

// ---- Layout -----------------------------------------------------------------------------------------

// A plain piece of scenery: a child of the layer nobody taps.
struct Prop {
    const char* image;
    engine::Vec2 at;
    int z;
};
inline constexpr Prop kScenery[] = {
    {"T2_BgC.png", {512.0f, 384.0f}, 1},
    {"T2_BgF.png", {512.0f, 384.0f}, 1},
    {"T2_TableLeft.png", {85.0f, 169.0f}, 2},
    {"T2_TableRight.png", {835.0f, 166.0f}, 2},
};
inline constexpr Prop kToppingBoard{"T2_ToppingPlate.png", {710.0f, 278.0f}, 5};

// The invisible boxes that take the taps of the trays, the bun piles, tomato, cabbage and the fries
// machine, in the order the build places them.
struct TapAreaRow {
    engine::Sprite* Truck2::*area;
    engine::Vec2 at;
    float scaleX;
    float scaleY;
};
enum TapArea : int {
    TikkiTrayArea,
    BurgerBunArea,
    HotdogBunArea,
    SausageTrayArea,
    TomatoArea,
    CabbageArea,
    FriesArea
};
inline constexpr TapAreaRow kTapAreas[] = {
    {&Truck2::tikkiTrayArea, {-20.0f, 92.0f}, 0.7f, 0.5f},
    {&Truck2::burgerBunArea, {370.0f, 90.0f}, 0.7f, 0.5f},
    {&Truck2::hotdogBunArea, {554.0f, 95.0f}, 0.7f, 0.5f},
    {&Truck2::sausageTrayArea, {966.0f, 89.0f}, 0.7f, 0.5f},
    {&Truck2::tomatoArea, {720.0f, 222.0f}, 0.6f, 0.5f},
    {&Truck2::cabbageArea, {700.0f, 307.0f}, 0.6f, 0.45f},
    {&Truck2::friesArea, {154.0f, 110.0f}, 0.8f, 0.7f},
};

// Per-slot positions and scales, entries 1..3 (rows go back and get smaller).
inline constexpr engine::Vec2 kTikkiSpot[4] = {{}, {112.0f, 104.0f}, {158.0f, 187.0f}, {198.0f, 251.0f}};
inline constexpr float kRowScale[4] = {1.0f, 1.0f, 0.9f, 0.8f};
inline constexpr engine::Vec2 kBurgerPlatePos[4] = {{}, {353.0f, 196.0f}, {364.0f, 281.0f}, {377.0f, 360.0f}};
inline constexpr engine::Vec2 kHotdogPlatePos[4] = {{}, {545.0f, 196.0f}, {538.0f, 281.0f}, {529.0f, 359.0f}};
inline constexpr engine::Vec2 kPanPos[4] = {{}, {880.0f, 235.0f}, {847.0f, 311.0f}, {817.0f, 380.0f}};
inline constexpr engine::Vec2 kFriesBoxPos[4] = {{}, {186.0f, 281.0f}, {203.0f, 342.0f}, {219.0f, 400.0f}};
inline constexpr engine::Vec2 kCokePos[4] = {{}, {1090.0f, 246.0f}, {1044.0f, 336.0f}, {998.0f, 427.0f}};

// Tikki line: the tray with its pieces, the stove base holding the three stoves.
inline constexpr engine::Vec2 kTikkiTrayPos{-13.0f, 96.0f};
inline constexpr engine::Vec2 kStoveBasePos{18.0f, 275.0f};
inline constexpr engine::Vec2 kStoveDialOffset{-55.0f, 35.0f};

// Bun table and its two piles ([0] burger, [1] hotdog), in the table.
inline constexpr engine::Vec2 kBunTablePos{459.0f, 119.0f};
inline constexpr engine::Vec2 kBunAt[2][2] = {{{90.0f, 72.0f}, {145.0f, 73.0f}},
                                              {{284.0f, 76.0f}, {320.0f, 69.0f}}};
inline constexpr float kTiltedBunRotation = 15.0f;

// The food on a plate ([0] burger, [1] hotdog), in the plate.
inline constexpr engine::Vec2 kPlateFoodAt[2] = {{75.0f, 66.0f}, {71.0f, 53.0f}};

// Sausage line: the tray, its cover, the stove holding the pans; the sausage in a pan.
inline constexpr engine::Vec2 kSausageTrayPos{968.0f, 85.0f};
inline constexpr engine::Vec2 kSausageTrayCoverAt{90.0f, 20.0f};
inline constexpr engine::Vec2 kSausageStovePos{886.0f, 298.0f};
inline constexpr engine::Vec2 kPanItemAt{77.0f, 37.0f};
inline constexpr engine::Vec2 kPanDialOffset{70.0f, 30.0f};

// Toppings.
inline constexpr engine::Vec2 kCheesePlatePos{744.0f, 96.0f};
inline constexpr engine::Vec2 kCheeseCoverAt{110.0f, 45.0f};
inline constexpr engine::Vec2 kTomatoPos{695.0f, 238.0f};
inline constexpr engine::Vec2 kCabbageLeafPos{702.0f, 306.0f};
inline constexpr engine::Vec2 kCabbagePos{682.0f, 313.0f};
inline constexpr engine::Vec2 kSauce1Pos{649.0f, 402.0f};
inline constexpr engine::Vec2 kSauce2Pos{713.0f, 402.0f};

// Fries machine (parts in the machine) and boxes.
inline constexpr engine::Vec2 kFriesMachinePos{155.0f, 114.0f};
inline constexpr engine::Vec2 kFriesLightAt{98.0f, 47.0f};
inline constexpr engine::Vec2 kFriesBulbAt{132.0f, 47.0f};
inline constexpr engine::Vec2 kFriesOilAt{92.0f, 119.0f};
inline constexpr engine::Vec2 kFriesSmokeAt{85.0f, 119.0f};
inline constexpr engine::Vec2 kFriesDialAt{24.0f, 75.0f};
// The spotlight on burnt fries on a no-burn level.
inline constexpr engine::Vec2 kFriesBurntSpot{170.0f, 138.0f};

// Coke machine parts, in the machine.
inline constexpr engine::Vec2 kCokeLeverAt{112.0f, 63.0f};
inline constexpr engine::Vec2 kCokeGlassAt{29.0f, 69.0f};
inline constexpr engine::Vec2 kCokePourAt{35.0f, 110.0f};
inline constexpr engine::Vec2 kCokeBubblesAt{115.0f, 40.0f};

// Where the "no space" sign shows over a bun pile or tray that has nowhere to go ([0] burger, [1]
// hotdog), and the point food flies to in the dustbin.
inline constexpr engine::Vec2 kBunsNoSpaceAt[2] = {{368.0f, 96.0f}, {565.0f, 102.0f}};
inline constexpr engine::Vec2 kTrayNoSpaceAt[2] = {{-27.0f, 96.0f}, {965.0f, 90.0f}};
inline constexpr engine::Vec2 kDustbinTarget = Truck2::kDustbinPos + engine::Vec2(0.0f, 50.0f);

// ---- Toppings ---------------------------------------------------------------------------------------

// How a topping's supply answers a tap that put the topping on a dish.
enum class Bounce { CheeseSlices, TomatoSlices, Squash };

// A topping supply: tested in this order, each on its own. Both sauces pass the tutorial gate with
// the Sauce code; a sauce bottle's lesson step is taught with the first bottle only.
struct ToppingStation {
    bool Truck2::*unlocked;
    engine::Sprite* Truck2::*tapTarget;
    int gate;
    bool hotdog; // OnHotdog(index), else OnBurger(index)
    int index;
    engine::Sprite* Truck2::*feedback;
    const char* sound;
    Bounce bounce;
    int lessonLevel; // the line lesson whose next step follows the tap (0: none)
};
inline constexpr ToppingStation kToppings[] = {
    {&Truck2::cheeseUnlocked, &Truck2::cheesePlate, Truck2::Cheese, false, 1, &Truck2::cheesePlate,
     "T2_AddVeg.mp3", Bounce::CheeseSlices, 28},
    {&Truck2::tomatoUnlocked, &Truck2::tomatoArea, Truck2::Tomato, false, 2, &Truck2::tomato, "T2_AddVeg.mp3",
     Bounce::TomatoSlices, 42},
    {&Truck2::cabbageUnlocked, &Truck2::cabbageArea, Truck2::Cabbage, true, 1, &Truck2::cabbage,
     "T2_AddVeg.mp3", Bounce::Squash, 32},
    {&Truck2::sauce1Unlocked, &Truck2::sauce1, Truck2::Sauce, true, 2, &Truck2::sauce1, "T2_Sauce.mp3",
     Bounce::Squash, 48},
    {&Truck2::sauce2Unlocked, &Truck2::sauce2, Truck2::Sauce, true, 3, &Truck2::sauce2, "T2_Sauce.mp3",
     Bounce::Squash, 0},
};

// ---- Line lessons -----------------------------------------------------------------------------------

// A level teaching the burger or the hotdog line, and the step its stove or pan tap leads to.
struct LineLesson {
    int level;
    bool hotdog;
    int afterStationTap;
};
inline constexpr LineLesson kLineLessons[] = {
    {21, false, 5}, {28, false, 7}, {42, false, 8}, {24, true, 5}, {32, true, 6}, {48, true, 7},
};

// The lesson of the line on `level`; null when the level does not teach it.
inline const LineLesson* LineLessonOf(int level, bool hotdog) {
    for (const LineLesson& lesson : kLineLessons) {
        if (lesson.level == level && lesson.hotdog == hotdog) return &lesson;
    }
    return nullptr;
}

// The fries lesson's level (the fries machine opens on it, kUnlocks).
inline constexpr int kFriesLesson[] = {38};

inline bool FriesLesson(int level) {
    return level == kFriesLesson[0];
}

// ---- Helpers ----------------------------------------------------------------------------------------

// Builds the invisible tap area of row `which` on the kitchen's layer and keeps it in its field.
void AddTapArea(Truck2& kitchen, TapArea which);

inline std::string Numbered(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

inline bool IsBurger(int state) {
    return state >= DishId::Burger && state <= DishId::CheeseTomatoBurger;
}

inline bool IsHotdog(int state) {
    return state >= DishId::Hotdog && state <= DishId::CabbageSauce2Hotdog;
}

// A stopped particle system, a child of `parent`.
inline engine::ParticleSystem* Particles(engine::Node* parent, const char* file, engine::Vec2 pos,
                                         int z = 2) {
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    system->setPosition(pos);
    system->stopSystem();
    parent->addChild(system, z);
    return system;
}

} // namespace truck2
