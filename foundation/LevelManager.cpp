/*
 * Answers questions about levels from a constant table whose layout is checked at compile time.
 * The getters for table columns go through one row lookup, which also compares the row's kitchen
 * with the current TRUCKNO, so that global has to be set before a level is looked up. Patience is
 * not in the table: it is chosen from LEVEL, TRUCKNO and the tutorial flag. The first level and
 * the level count of a kitchen are worked out from the per-kitchen counts and do not depend on the
 * game state.
 */
#include "foundation/LevelManager.h"

#include "foundation/GameState.h"

#include <array>
#include <cstddef>

namespace {

// The row of level 6, for example, reads: kitchen 1, earn 70 coins, no extra rule, within 45
// seconds, 9 customers. The enum columns are plain ints so that the getters can return them as
// they are.
struct LevelRow {
    int level;
    int truck;
    int type; // LevelType
    int target;
    int extra; // ExtraTarget
    int time;  // seconds, 0 when untimed
    int customers;
};

// clang-format off
constexpr LevelRow kLevels[] = {
//  level, truck, type, target, extra, time, customers
    {  1, 1, 1,  30, 0,  0,  6},
    {  2, 1, 2,   6, 0,  0,  7},
    {  3, 1, 1,  40, 0,  0,  8},
    {  4, 1, 1,  50, 0,  0,  8},
    {  5, 1, 1,  65, 0,  0,  9},
    {  6, 1, 1,  70, 0, 45,  9},
    {  7, 1, 1,  90, 0,  0, 10},
    {  8, 1, 1, 125, 1,  0, 12},
    {  9, 1, 3,   9, 0,  0, 11},
    { 10, 1, 1, 128, 0,  0, 14},
    { 11, 1, 1, 200, 1,  0, 16},
    { 12, 1, 1, 215, 0,  0, 14},
    { 13, 1, 2,  24, 0,  0, 15},
    { 14, 1, 1, 250, 3,  0, 14},
    { 15, 1, 1, 270, 0,  0, 16},
    { 16, 1, 1, 320, 0, 60, 17},
    { 17, 1, 1, 345, 2,  0, 18},
    { 18, 1, 1, 370, 1,  0, 18},
    { 19, 1, 1, 385, 3,  0, 18},
    { 20, 1, 1, 400, 0,  0, 20},
    { 21, 2, 1,  32, 0,  0,  6},
    { 22, 2, 1,  44, 0,  0,  8},
    { 23, 2, 2,   8, 0,  0,  7},
    { 24, 2, 1,  52, 0,  0,  7},
    { 25, 2, 1,  70, 0,  0,  8},
    { 26, 2, 1,  85, 0, 50,  9},
    { 27, 2, 1, 100, 2,  0, 10},
    { 28, 2, 1,  88, 0,  0,  9},
    { 29, 2, 3,   9, 0,  0, 10},
    { 30, 2, 1, 115, 1,  0, 10},
    { 31, 2, 1, 155, 0,  0, 11},
    { 32, 2, 1, 185, 0,  0, 12},
    { 33, 2, 1, 175, 2, 56, 11},
    { 34, 2, 1, 200, 0,  0, 11},
    { 35, 2, 1, 210, 3,  0, 12},
    { 36, 2, 2,  22, 0,  0, 12},
    { 37, 2, 1, 235, 1,  0, 12},
    { 38, 2, 1, 230, 0,  0, 12},
    { 39, 2, 3,  12, 3,  0, 13},
    { 40, 2, 1, 230, 0,  0, 13},
    { 41, 2, 1, 260, 0,  0, 14},
    { 42, 2, 1, 250, 0,  0, 14},
    { 43, 2, 1, 270, 3, 60, 14},
    { 44, 2, 1, 300, 1,  0, 16},
    { 45, 2, 3,  13, 0,  0, 13},
    { 46, 2, 1, 320, 0,  0, 15},
    { 47, 2, 1, 260, 2,  0, 14},
    { 48, 2, 1, 350, 0,  0, 15},
    { 49, 2, 1, 325, 1, 68, 16},
    { 50, 2, 1, 345, 0,  0, 15},
    { 51, 2, 1, 340, 2,  0, 16},
    { 52, 2, 2,  25, 0,  0, 15},
    { 53, 2, 1, 350, 1,  0, 16},
    { 54, 2, 3,  16, 0,  0, 17},
    { 55, 2, 1, 395, 0,  0, 17},
    { 56, 2, 1, 435, 3, 75, 18},
    { 57, 2, 1, 440, 2,  0, 18},
    { 58, 2, 3,  16, 1,  0, 17},
    { 59, 2, 2,  30, 3,  0, 19},
    { 60, 2, 1, 490, 2,  0, 20},
    { 61, 3, 1,  28, 0,  0,  6},
    { 62, 3, 1,  35, 0,  0,  7},
    { 63, 3, 1,  38, 0,  0,  6},
    { 64, 3, 1,  40, 0,  0,  7},
    { 65, 3, 1,  55, 0,  0,  7},
    { 66, 3, 1,  62, 0, 52,  9},
    { 67, 3, 1,  78, 2,  0,  9},
    { 68, 3, 1,  75, 0,  0,  8},
    { 69, 3, 3,   8, 0,  0,  9},
    { 70, 3, 1, 100, 1,  0, 10},
    { 71, 3, 1, 105, 0,  0, 10},
    { 72, 3, 1, 115, 0,  0, 11},
    { 73, 3, 1, 140, 2, 55, 12},
    { 74, 3, 1, 148, 0,  0, 12},
    { 75, 3, 1, 160, 0,  0, 13},
    { 76, 3, 3,  12, 0,  0, 13},
    { 77, 3, 1, 190, 3,  0, 15},
    { 78, 3, 1, 180, 0,  0, 14},
    { 79, 3, 3,  15, 0,  0, 16},
    { 80, 3, 1, 200, 1,  0, 15},
    { 81, 3, 1, 235, 0,  0, 16},
    { 82, 3, 2,  25, 3,  0, 15},
    { 83, 3, 1, 245, 0,  0, 16},
    { 84, 3, 3,  16, 0,  0, 17},
    { 85, 3, 1, 270, 0,  0, 16},
    { 86, 3, 2,  29, 1,  0, 18},
    { 87, 3, 1, 305, 2, 68, 19},
    { 88, 3, 1, 285, 0,  0, 16},
    { 89, 3, 3,  17, 0,  0, 18},
    { 90, 3, 1, 380, 3,  0, 19},
    { 91, 3, 2,  30, 0,  0, 18},
    { 92, 3, 1, 385, 2,  0, 19},
    { 93, 3, 3,  19, 0,  0, 20},
    { 94, 3, 1, 440, 1,  0, 21},
    { 95, 3, 1, 395, 0, 88, 19},
    { 96, 3, 1, 405, 3,  0, 20},
    { 97, 3, 3,  21, 2,  0, 22},
    { 98, 3, 1, 450, 1,  0, 21},
    { 99, 3, 1, 480, 3, 80, 22},
    {100, 3, 1, 450, 2,  0, 20},
};
// clang-format on

constexpr std::array<int, 3> kLevelsPerTruck = {20, 40, 40};

// Walks the kitchens in order and expects their levels to follow one another without gaps. `first`
// is the kitchen's first level and `i` the row across the whole table: for kitchen 2, `first` is
// 21 and `i` runs from 20 to 59. Row depends on this order when it indexes by level - 1.
constexpr bool TableIsConsistent() {
    int first = 1;
    std::size_t i = 0;
    for (int truck = 1; truck <= 3; ++truck) {
        for (int n = 0; n < kLevelsPerTruck[truck - 1]; ++n, ++i) {
            // A table with fewer rows than the counts promise fails here, before the row is read.
            if (i >= std::size(kLevels)) return false;
            const LevelRow& row = kLevels[i];
            if (row.level != first + n || row.truck != truck) return false;
            if (row.type < LevelType::Coins || row.type > LevelType::Likes) return false;
            if (row.extra < ExtraTarget::None || row.extra > ExtraTarget::NoDustbin) return false;
            if (row.target <= 0 || row.customers <= 0 || row.time < 0) return false;
        }
        first += kLevelsPerTruck[truck - 1];
    }
    // Rows left over after the last kitchen fail the check as well.
    return i == std::size(kLevels);
}
static_assert(TableIsConsistent(), "every level once, in order, inside its kitchen's range");

// The row of a level of the current kitchen, or null.
const LevelRow* Row(int level) {
    // The range is tested before indexing. Level 0, the value of LEVEL until one is chosen, ends
    // here too.
    if (level < 1 || level > static_cast<int>(std::size(kLevels))) return nullptr;
    const LevelRow& row = kLevels[level - 1];
    // Level 25 sits at index 24 and belongs to kitchen 2, so it is returned while TRUCKNO is 2 and
    // gives null while it is 1 or 3.
    return row.truck == TRUCKNO ? &row : nullptr;
}

} // namespace

// The table check requires targets above 0, so a result of 0 means that there is no row.
int LevelManager::GetLevelTarget(int level) {
    const LevelRow* row = Row(level);
    return row ? row->target : 0;
}

// 0 is not a LevelType, so it marks a level without a row.
int LevelManager::GetLevelType(int level) {
    const LevelRow* row = Row(level);
    return row ? row->type : 0;
}

// The 0 for a level without a row equals ExtraTarget::None, so callers cannot tell the two apart.
int LevelManager::GetLevelExtraTarget(int level) {
    const LevelRow* row = Row(level);
    return row ? row->extra : 0;
}

// A level without a row looks the same as an untimed one.
int LevelManager::GetLevelTime(int level) {
    const LevelRow* row = Row(level);
    return row ? row->time : 0;
}

int LevelManager::GetTotalCustomers(int level) {
    const LevelRow* row = Row(level);
    return row ? row->customers : 0;
}

// This does not go through Row, so LEVEL is not checked against the kitchen's range. A smaller
// result empties the patience bar sooner and makes the level harder.
float LevelManager::GetCustomerSpeed(int /*level*/) {
    if (IS_HINT) return Patience::Tutorial;
    const int l = LEVEL;
    switch (TRUCKNO) {
    case 1:
        // Levels 16 to 20 get 15 seconds, the earlier ones 24.
        return l > 15 ? 15.0f : Patience::Default;
    case 2:
        // The order of the tests matters: 59 and 60 must be caught before the test for 56 and up.
        // Levels 56 to 58 get 20 seconds, 52 gets 22 and the others 24.
        if (l > 58) return 19.0f;
        if (l >= 56) return 20.0f;
        if (l == 52) return 22.0f;
        return Patience::Default;
    case 3:
        // Levels 97 to 100 get 18 seconds, 91 to 96 and 86 get 20, and the three singled out below
        // get 21.
        if (l > 96) return 18.0f;
        if (l >= 91 || l == 86) return 20.0f;
        if (l == 76 || l == 79 || l == 82) return 21.0f;
        return Patience::Default;
    default:
        return 0.0f;
    }
}

// Adds up the levels of the kitchens before this one: for truck 3 that is 1 + 20 + 40 = 61. For
// truck 1 the loop does not run.
int LevelManager::GetFirstLevel(int truck) {
    if (truck < 1 || truck > static_cast<int>(kLevelsPerTruck.size())) return 1;
    int first = 1;
    for (int t = 1; t < truck; ++t) first += kLevelsPerTruck[t - 1];
    return first;
}

int LevelManager::GetTotalKeyTruck(int truck) {
    if (truck < 1 || truck > static_cast<int>(kLevelsPerTruck.size())) return 0;
    return kLevelsPerTruck[truck - 1];
}
