#pragma once

// The bread kitchen's tables, shared by its source files (not for other code): where the stations
// stand, the toppings and the tutorials.
#include "engine/core/Types.h"
#include "kitchens/Truck1.h"
#include "kitchens/TutorialScript.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace truck1 {

using engine::Vec2;

// ---- Layout -----------------------------------------------------------------------------------------

inline constexpr Vec2 kDustbinTarget{-83.0f, 85.0f}; // where thrown food lands
inline constexpr Vec2 kDustbinAt = kDustbinTarget + Vec2(0.0f, 20.0f);

// The bread table, its two loose breads and the invisible box that takes its taps.
inline constexpr Vec2 kBreadTablePos{108.0f, 104.0f};
inline constexpr Vec2 kLooseBreadAt[2] = {{70.0f, 95.0f}, {130.0f, 95.0f}};
inline constexpr Vec2 kBreadTapAreaPos{95.0f, 89.0f};
inline constexpr float kBreadTapAreaScaleX = 0.95f;
inline constexpr float kBreadTapAreaScaleY = 0.7f;
inline constexpr Vec2 kBreadNoSpacePos{108.0f, 150.0f};

// Bread machines 1..3 and what stands on each, relative to the machine.
inline constexpr Vec2 kMachinePos[4] = {{}, {160.0f, 230.0f}, {55.0f, 325.0f}, {200.0f, 375.0f}};
inline constexpr Vec2 kMachineToastAt{0.0f, 20.0f};
inline constexpr Vec2 kMachineDialAt{55.0f, 40.0f};
inline constexpr Vec2 kMachineSmokeAt{0.0f, 30.0f};

// Plates 1..4; the toast and its topping sit above the plate's centre.
inline constexpr Vec2 kPlatePos[5] = {
    {}, {417.0f, 210.0f}, {609.0f, 210.0f}, {432.0f, 340.0f}, {596.0f, 340.0f}};
inline constexpr float kPlateScale[5] = {1.0f, 1.0f, 1.0f, 0.85f, 0.85f};
inline constexpr Vec2 kPlateFoodAt{0.0f, 10.0f};

// The juice corner: the strawberry bowl, the mixer and its dial, glasses 1..3 and their straws.
inline constexpr Vec2 kStrawberryBowlPos{895.0f, 75.0f};
inline constexpr Vec2 kBowlNoSpacePos{895.0f, 130.0f};
inline constexpr Vec2 kJuiceMachinePos{1024.0f, 18.0f};
inline constexpr Vec2 kJuiceMachineAnchor{0.4f, 0.4f};
inline constexpr Vec2 kJuiceDialPos{1000.0f, 150.0f};
inline constexpr Vec2 kGlassPos[4] = {{}, {999.0f, 293.0f}, {930.0f, 366.0f}, {1007.0f, 418.0f}};
inline constexpr Vec2 kStrawAt{10.0f, 40.0f};
inline constexpr Vec2 kStrawDropFrom{0.0f, 20.0f}; // the straw slides down from above its place

// Topping stations 1..5 (Topping kinds); the spoon stands beside the station's centre.
struct ToppingLayout {
    const char* image;
    const char* spoon;
    Vec2 pos;
    float scale;
    int code;
    int fromLevel;
};
inline constexpr ToppingLayout kToppings[6] = {
    {"", "", {}, 1.0f, 0, 0},
    {"T1_GChutney.png", "T1_GChutney2.png", {650.0f, 65.0f}, 1.0f, Truck1::GreenChutney, 10},
    {"T1_TChocJam.png", "T1_TChocJam1.png", {477.0f, 68.0f}, 1.0f, Truck1::ChocolateJam, 4},
    {"T1_TPineJam.png", "T1_TPineJam2.png", {336.0f, 68.0f}, 1.0f, Truck1::PineappleJam, 7},
    {"T1_TableSaladP.png", "T1_TSPObj1.png", {812.0f, 350.0f}, 0.9f, Truck1::Salad, 12},
    {"T1_TableFruit.png", "T1_TableFruitI1.png", {857.0f, 230.0f}, 1.0f, Truck1::Fruits, 15},
};
inline constexpr Vec2 kSpoonAt{20.0f, 30.0f};

// ---- Tutorials --------------------------------------------------------------------------------------

// The tutorials. Levels 4, 7, 10, 12 and 15 teach a topping each on one shared script.
using enum StepPointer;
inline constexpr int kFirstLesson[] = {1};
inline constexpr TutorialStep kFirstSteps[] = {
    {1, 0, {112.0f, 98.0f}, At, {160.0f, 82.0f}, 2, "Tap On The Breads", Truck1::BreadTable},
    {2, 0, {155.0f, 238.0f}, None, {}, 2, "wait till your bread is ready"},
    {3, 0, {417.0f, 212.0f}, At, {425.0f, 212.0f}, 2, "Tap on the plates", Truck1::PlateCode},
    {4, 0, {897.0f, 97.0f}, At, {910.0f, 97.0f}, 1, "Tap on the strawberry bowl", Truck1::StrawberryBowl},
    {5, 0, {1042.0f, 132.0f}, None, {}, 4, "wait untill your juice is ready"},
    {6, 0, {976.0f, 296.0f}, At, {990.0f, 296.0f}, 4, "Tap on the glass", Truck1::GlassCode},
};
inline constexpr int kBurntLesson[] = {3};
inline constexpr TutorialStep kBurntSteps[] = {
    {1,
     0,
     {167.0f, 233.0f},
     At,
     {190.0f, 233.0f},
     2,
     "Food is burnt, double tap to put it in the dustbin",
     Truck1::BurntMachine},
};
inline constexpr int kBoosterFoodLessons[] = {8, 14};
inline constexpr TutorialStep kBoosterFoodSteps[] = {
    {1, 8, {155.0f, 238.0f}, None, {}, 2, "The food is not burn anymore"},
    {1, 14, {155.0f, 238.0f}, None, {}, 2, "It doesn't take any time to prepare food"},
};
inline constexpr int kToppingLessonLevels[] = {4, 7, 10, 12, 15};
inline constexpr TutorialStep kToppingSteps[] = {
    {1, 0, {112.0f, 98.0f}, At, {160.0f, 82.0f}, 2, "Tap On The Breads", Truck1::BreadTable},
    {2, 0, {155.0f, 238.0f}, None, {}, 3, "wait till your bread is ready"},
    {3, 4, {486.0f, 97.0f}, None, {}, 3, "Tap on the chocolate jam", Truck1::ChocolateJam},
    {3, 7, {338.0f, 96.0f}, None, {}, 3, "Tap on the pineapple jam", Truck1::PineappleJam},
    {3, 10, {654.0f, 84.0f}, None, {}, 3, "Tap on the green chutney", Truck1::GreenChutney},
    {3, 12, {654.0f, 84.0f}, None, {}, 3, "Tap on the green chutney", Truck1::GreenChutney},
    {3, 15, {486.0f, 97.0f}, None, {}, 3, "Tap on the chocolate jam", Truck1::ChocolateJam},
    {4, 0, {417.0f, 212.0f}, At, {425.0f, 212.0f}, 3, "Tap on the plates", Truck1::PlateCode},
    {5, 12, {809.0f, 353.0f}, At, {829.0f, 353.0f}, 1, "Tap on the salad", Truck1::Salad},
    {6, 15, {860.0f, 235.0f}, At, {880.0f, 235.0f}, 1, "Tap on the fruits", Truck1::Fruits},
};
inline constexpr TutorialScript kScripts[] = {
    {kFirstLesson, kFirstSteps, Truck1::GlassCode},
    {kBurntLesson, kBurntSteps, TouchCode::KitchenDefault},
    {kBoosterFoodLessons, kBoosterFoodSteps, TouchCode::KitchenDefault},
    {kToppingLessonLevels, kToppingSteps, Truck1::PlateCode},
};

// The step a topping tap leads to on a topping lesson (kind 0: any topping).
struct ToppingLesson {
    int level;
    int kind;
    int nextStep;
};
inline constexpr ToppingLesson kToppingLessons[] = {
    {4, 0, 4},
    {7, 0, 4},
    {10, 0, 4},
    {12, Truck1::ToppingChutney, 5},
    {12, Truck1::ToppingSalad, 4},
    {15, Truck1::ToppingChocolate, 6},
    {15, Truck1::ToppingFruits, 4},
};

// Whether `level` is one of `levels` (a lesson's level list).
inline bool Lists(std::span<const int> levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

} // namespace truck1
