/*
 * Holds the noodle kitchen's fixed data, so that one piece of code can run both lines, the
 * toppings and the lessons by index. The build code reads positions, pictures and opening levels
 * from it, and the touch code reads codes, sounds and dishes. Pan and bowl tables have four
 * entries because stations count from 1. For tutorials, a level leads to a script in kScripts, the
 * script to its steps, and kLessons tells which step follows a pan or a sauce.
 */
#pragma once

// The noodle kitchen's tables, shared by its source files: the two lines, the toppings, the soup
// and custard makers and the tutorials.
#include "engine/core/Types.h"
#include "foundation/Dishes.h"
#include "kitchens/Truck3.h"
#include "kitchens/TutorialScript.h"

namespace truck3 {

using engine::Vec2;

// Entry 0 is a filler. Bowls shrink as they stand higher on the screen: bowl 1 has scale 1.0, bowl
// 2 0.9 and bowl 3 0.8.
constexpr float kBowlScale[4] = {1.0f, 1.0f, 0.9f, 0.8f};

// What tells the noodle line from the pasta line.
struct LineLayout {
    int fromLevel; // the line stands from this level on
    const char* panImage;
    float panScale;
    // Indexed by station number, so entry 0 is left empty in these three tables.
    Vec2 panPos[4];
    Vec2 bowlPos[4];
    Vec2 napkinPos[4];
    const char* rim;
    const char* water;
    const char* rawFood;
    const char* cookedFood;
    const char* frontWater;
    const char* burntFood;
    const char* smoke;
    // In the pan's own coordinates, shared by steam and smoke, so both move with the pan.
    Vec2 emitterAt;
    const char* bowlFood;
    Vec2 supplyPos;
    // In layer coordinates: where TapSupply shows the sign when no pan is free.
    Vec2 noSpaceAt;
    // The dish a bowl holds before any topping. TapBowl treats tags from this id upward as food
    // that can be served.
    int plainDish;
    // These three are the codes handed to CanTouch, and they must match the codes in the tutorial
    // steps, or a step would wait for a tap that never fits.
    int supplyCode;
    int panCode;
    int bowlCode;
    // These two name what goes into the dustbin. BuildStations registers a handler for each, and
    // the tap methods pass them to CheckDelete.
    int burntKind;
    int bowlKind;
    int achievementRow;
    int appliance;
    bool supplyTapSound;
    bool burnPanelRight;
};

// Rows are picked by Noodle and PastaLine, so their order is fixed. The values are matched to
// fields by position, so a new field needs its value at the same place in both rows.
inline const LineLayout kLines[2] = {
    {0,
     "T3_NdlPanB.png",
     1.0f,
     {{}, {206.0f, 235.0f}, {226.0f, 315.0f}, {246.0f, 390.0f}},
     {{}, {427.0f, 214.0f}, {432.0f, 305.0f}, {440.0f, 390.0f}},
     {{}, {422.0f, 210.0f}, {426.0f, 303.0f}, {440.0f, 386.0f}},
     "T3_NdlPanF.png",
     "T3_PanWtrB.png",
     "T3_PanNdl1.png",
     "T3_PanNdl2.png",
     "T3_PanWtrF.png",
     "T3_PanNdl3.png",
     "T2_TikkiBurn.plist",
     {73.0f, 73.0f},
     "T3_BwlNdl1.png",
     {146.0f, 80.0f},
     {138.0f, 90.0f},
     DishId::Noodles,
     Truck3::NoodleSupply,
     Truck3::NoodlePan,
     Truck3::NoodleBowl,
     Truck3::BurntNoodlePan,
     Truck3::NoodleBowlBin,
     1,
     1,
     false,
     true},
    {64,
     "T3_PstPanB.png",
     0.95f,
     {{}, {928.0f, 215.0f}, {901.0f, 300.0f}, {872.0f, 384.0f}},
     {{}, {582.0f, 215.0f}, {574.0f, 305.0f}, {565.0f, 389.0f}},
     {{}, {577.0f, 210.0f}, {568.0f, 303.0f}, {563.0f, 385.0f}},
     "T3_PstPanF.png",
     "T3_PanPstW.png",
     "T3_PanPst1.png",
     "T3_PanPst2.png",
     "T3_PanPstWF.png",
     "T3_PanPst3.png",
     "T2_SasgBurn.plist",
     {73.0f, 68.0f},
     "T3_BwlPst1.png",
     {858.0f, 80.0f},
     {865.0f, 88.0f},
     DishId::Pasta,
     Truck3::PastaSupply,
     Truck3::PastaPan,
     Truck3::PastaBowl,
     Truck3::BurntPastaPan,
     Truck3::PastaBowlBin,
     3,
     2,
     true,
     false},
};

// The toppings: where they stand, from which level, their code and the dishes they turn into.
struct ToppingRule {
    // A bowl holding the first dish becomes the second one.
    int from;
    int to;
};
struct ToppingLayout {
    const char* image;
    float scale;
    Vec2 pos;
    int fromLevel;
    int code;
    int line;
    const char* sound;
    // A topping that fits a single dish fills its second rule with {0, 0}.
    ToppingRule rules[2];
};
// Indexed by topping number, so rows must follow that order. The rules also fix the order of
// toppings: cheese turns VegNoodles into VegCheeseNoodles, but no rule starts from CheeseNoodles,
// so vegetables must go on before cheese.
inline const ToppingLayout kToppings[Truck3::ToppingCount] = {
    {"T3_VegPlt.png",
     1.0f,
     {773.0f, 206.0f},
     68,
     Truck3::Vegetables,
     Truck3::Noodle,
     "T2_AddVeg.mp3",
     {{DishId::Noodles, DishId::VegNoodles}, {0, 0}}},
    {"T3_ChsPlt.png",
     1.0f,
     {740.0f, 331.0f},
     75,
     Truck3::NoodleCheese,
     Truck3::Noodle,
     "T2_AddVeg.mp3",
     {{DishId::Noodles, DishId::CheeseNoodles}, {DishId::VegNoodles, DishId::VegCheeseNoodles}}},
    {"T3_RS_Bwl.png",
     0.9f,
     {352.0f, 65.0f},
     72,
     Truck3::RedSauce,
     Truck3::PastaLine,
     "T2_Sauce.mp3",
     {{DishId::Pasta, DishId::RedSaucePasta}, {0, 0}}},
    {"T3_WS_Bwl.png",
     0.9f,
     {493.0f, 65.0f},
     83,
     Truck3::WhiteSauce,
     Truck3::PastaLine,
     "T2_Sauce.mp3",
     {{DishId::Pasta, DishId::WhiteSaucePasta}, {0, 0}}},
    {"T3_PChsPlt.png",
     1.0f,
     {636.0f, 65.0f},
     88,
     Truck3::PastaCheese,
     Truck3::PastaLine,
     "BreadTap.mp3",
     {{DishId::RedSaucePasta, DishId::RedSauceCheesePasta},
      {DishId::WhiteSaucePasta, DishId::WhiteSauceCheesePasta}}},
};

// Slices and spoon are placed in the coordinates of their own plate or bowl, not of the layer.
inline const Vec2 kCheeseSlices[3] = {{34.0f, 46.0f}, {59.0f, 31.0f}, {86.0f, 42.0f}};
inline const Vec2 kSpoonRest{40.0f, 80.0f};

// The tutorials: the noodle steps serve levels 61, 68 and 75, the pasta steps 64, 72, 83 and 88.
using enum StepPointer;
// Spots are written out separately from the station positions: step 4 points at (420, 226) for
// bowl 1 at (427, 214). When a station moves, its step must be moved by hand. Step 2 carries the
// Wait code, which no tap matches, so it holds until another step is shown.
constexpr TutorialStep kNoodleSteps[] = {
    {1, 0, {143.0f, 90.0f}, OnSpot, {}, 2, "Tap on the noodle", Truck3::NoodleSupply},
    {2, 0, {190.0f, 240.0f}, None, {}, 2, "Wait while your noodle is processing", TouchCode::Wait},
    {3, 0, {190.0f, 240.0f}, OnSpot, {}, 2, "Tap on the noodle pan", Truck3::NoodlePan},
    {4, 0, {420.0f, 226.0f}, OnSpot, {}, 2, "Tap on the Bowl", Truck3::NoodleBowl},
    {5, 0, {1025.0f, 292.0f}, OnSpot, {}, 1, "Tap on the tomato soup bowl", Truck3::SoupBowl},
    {6, 0, {773.0f, 221.0f}, OnSpot, {}, 1, "Tap on the vegies", Truck3::Vegetables},
    {7, 0, {744.0f, 323.0f}, OnSpot, {}, 1, "Tap on the cheese", Truck3::NoodleCheese},
};
// Levels take different ways through these rows. Level 72 goes from the pan to step 5, the red
// sauce, and then to the bowl at step 4; level 83 takes step 6, the white sauce, instead.
constexpr TutorialStep kPastaSteps[] = {
    {1, 0, {866.0f, 87.0f}, OnSpot, {}, 1, "Tap on the pasta", Truck3::PastaSupply},
    {2, 0, {920.0f, 232.0f}, None, {}, 1, "Wait while your pasta is processing", TouchCode::Wait},
    {3, 0, {920.0f, 232.0f}, OnSpot, {}, 1, "Tap on the pasta pan", Truck3::PastaPan},
    {4, 0, {580.0f, 231.0f}, OnSpot, {}, 1, "Tap on the Bowl", Truck3::PastaBowl},
    {5, 0, {362.0f, 80.0f}, OnSpot, {}, 1, "Tap on the red sauce bowl", Truck3::RedSauce},
    {6, 0, {501.0f, 77.0f}, OnSpot, {}, 1, "Tap on the white sauce bowl", Truck3::WhiteSauce},
    {7, 0, {634.0f, 62.0f}, OnSpot, {}, 1, "Tap on the cheese", Truck3::PastaCheese},
};
constexpr TutorialStep kCustardSteps[] = {
    {1, 0, {36.0f, 403.0f}, OnSpot, {}, 2, "Tap on the custord maker", Truck3::CustardMaker},
    {2, 0, {36.0f, 403.0f}, None, {}, 2, "Wait while your custord is processing", TouchCode::Wait},
    {3, 0, {-50.0f, 283.0f}, OnSpot, {}, 2, "Tap on the custord bowl", Truck3::CustardBowl},
};
// Level 61 is kept apart from the other noodle lessons because it ends on the soup bowl rather
// than the noodle bowl, though it uses the same steps.
constexpr int kSoupLesson[] = {61};
constexpr int kNoodleLessons[] = {68, 75};
constexpr int kPastaLessons[] = {64, 72, 83, 88};
constexpr int kCustardLesson[] = {78};
// FindScript takes the first script that lists the level, so a level should stand in one list
// only. Scripts hold spans, not copies, so the arrays must live as long as the table.
constexpr TutorialScript kScripts[] = {
    {kSoupLesson, kNoodleSteps, Truck3::SoupBowl},
    {kNoodleLessons, kNoodleSteps, Truck3::NoodleBowl},
    {kPastaLessons, kPastaSteps, Truck3::PastaBowl},
    {kCustardLesson, kCustardSteps, Truck3::CustardBowl},
};

// Whether the level's tutorial runs on these steps.
inline bool Teaches(int level, const TutorialStep* steps) {
    // Compares the address of the step array, not its contents, so callers must pass the array
    // itself. Levels 61 and 68 both match kNoodleSteps; level 62 has no script and gives false.
    const TutorialScript* script = FindScript(kScripts, level);
    return script != nullptr && script->steps.data() == steps;
}

inline bool Noodles(int level) {
    return Teaches(level, kNoodleSteps);
}

inline bool Pastas(int level) {
    return Teaches(level, kPastaSteps);
}

// The step a lesson goes on with once a pan's food reached its bowl, and after a red sauce (any
// other topping leads to step 4); 0: none.
struct Lesson {
    int level;
    int afterPan;
    int afterRedSauce;
};
// Level 88 reads: food in the bowl, step 5 for red sauce, step 7 for cheese, then step 4 for the
// bowl, as TapTopping uses 4 after any other topping. Level 78 has 0 because its lesson is about
// custard, not pans.
constexpr Lesson kLessons[] = {
    {61, 4, 4}, {64, 4, 4}, {68, 6, 4}, {72, 5, 4}, {75, 7, 4}, {78, 0, 4}, {83, 6, 4}, {88, 5, 7},
};

// Null for a level without a lesson, so callers test the result before reading it.
inline const Lesson* LessonOf(int level) {
    for (const Lesson& lesson : kLessons) {
        if (lesson.level == level) return &lesson;
    }
    return nullptr;
}

// The custard maker stands from this level on.
constexpr int kCustardFromLevel = 78;

// The three places near the end are the bowls. Step 5 of kNoodleSteps points close to the first of
// them, and step 3 of kCustardSteps does the same for the custard row below.
inline const BatchMachineSettings kSoupMaker = {
    "T3_SoupFood.png", {1038.0f, 388.0f}, "T3_SoupSpn.png",
    {102.0f, 168.0f},  {30.0f, -17.0f},   {4.0f, 137.0f},
    "T3_SoupBwlE.png", "T3_SoupBwl.png",  {{{1027.0f, 276.0f}, {1109.0f, 248.0f}, {1044.0f, 197.0f}}},
    "JuiceReady.mp3"};
inline const BatchMachineSettings kCustardMaker = {"T3_CustFood.png",
                                                   {24.0f, 377.0f},
                                                   "T3_CustFSpn.png",
                                                   {86.0f, 142.0f},
                                                   {30.0f, -20.0f},
                                                   {22.0f, 150.0f},
                                                   "T3_CustBowl1.png",
                                                   "T3_CustBowl2.png",
                                                   {{{-55.0f, 269.0f}, {56.0f, 258.0f}, {-5.0f, 211.0f}}},
                                                   ""};

} // namespace truck3
