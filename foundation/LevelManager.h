#pragma once

// What a level's target counts.
namespace LevelType {
enum Value : int {
    Coins = 1,        // coins earned
    DishesServed = 2, // dishes served
    Likes = 3,        // customers completed while their patience bar was above half
};
} // namespace LevelType

// A level's extra rule; breaking it fails the level.
namespace ExtraTarget {
enum Value : int {
    None = 0,
    NoBurntFood = 1,    // no food may burn
    NoLostCustomer = 2, // no customer may leave having paid nothing
    NoDustbin = 3,      // nothing may be thrown in the dustbin
};
} // namespace ExtraTarget

// Seconds a customer's patience bar takes to run from full to empty.
using PatienceSeconds = float;

namespace Patience {
// In tutorial mode the bar never visibly moves.
inline constexpr PatienceSeconds Tutorial = 1e9f;
inline constexpr PatienceSeconds Default = 24.0f;
} // namespace Patience

// The fixed table of the 100 levels. Levels are numbered globally: 1..20 belong to the bread and
// juice kitchen (TRUCKNO 1), 21..60 to the burger kitchen (2), 61..100 to the noodle kitchen (3).
// Every lookup reads the table of the current TRUCKNO and answers 0 for a level outside it or for a
// TRUCKNO outside 1..3.
class LevelManager {
public:
    static int GetLevelTarget(int level);
    static int GetLevelType(int level);        // a LevelType
    static int GetLevelExtraTarget(int level); // an ExtraTarget
    static int GetLevelTime(int level);        // time limit in seconds, 0 when untimed
    static int GetTotalCustomers(int level);

    // Patience of the customers of the level being played; decided by LEVEL and TRUCKNO (the
    // argument is what callers pass as LEVEL). Tutorial mode (IS_HINT) overrides every level.
    static float GetCustomerSpeed(int level);

    // Levels of a kitchen, which is also the number of keys it can give: 20, 40, 40; 0 otherwise.
    static int GetTotalKeyTruck(int truck);
    // The global number of a kitchen's first level: 1, 21, 61; the first kitchen's (1) for a truck
    // outside 1..3. Its last level is GetFirstLevel(truck) + GetTotalKeyTruck(truck) - 1.
    static int GetFirstLevel(int truck);
};
