/*
 * Checks the level table through LevelManager: picked rows, sums over levels 1 to 100, the run of
 * levels of each kitchen, and the patience per level. The per-level lookups take the level as an
 * argument but depend on the global TRUCKNO for the kitchen, so the tests set it before asking.
 * Patience also follows the globals LEVEL and IS_HINT. The fixture resets the game state before
 * and after each test, so that one test's kitchen, level or tutorial mode does not reach the next.
 */
#include "foundation/GameState.h"
#include "foundation/LevelManager.h"
#include "kitchens/KitchenBase.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

namespace {

class LevelTable : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

// The fields are plain ints filled by position, so two swapped values in a row still compile and
// surface as a failed check. A time of 0 means the level is not timed.
struct Row {
    int level, truck, type, target, extra, time, customers;
};

// First and last level of each kitchen, the tutorial and timed levels and a few odd ones.
const Row kSpotChecks[] = {
    {1, 1, LevelType::Coins, 30, ExtraTarget::None, 0, 6},
    {2, 1, LevelType::DishesServed, 6, ExtraTarget::None, 0, 7},
    {6, 1, LevelType::Coins, 70, ExtraTarget::None, 45, 9},
    {7, 1, LevelType::Coins, 90, ExtraTarget::None, 0, 10},
    {9, 1, LevelType::Likes, 9, ExtraTarget::None, 0, 11},
    {14, 1, LevelType::Coins, 250, ExtraTarget::NoDustbin, 0, 14},
    {16, 1, LevelType::Coins, 320, ExtraTarget::None, 60, 17},
    {17, 1, LevelType::Coins, 345, ExtraTarget::NoLostCustomer, 0, 18},
    {20, 1, LevelType::Coins, 400, ExtraTarget::None, 0, 20},
    {21, 2, LevelType::Coins, 32, ExtraTarget::None, 0, 6},
    {23, 2, LevelType::DishesServed, 8, ExtraTarget::None, 0, 7},
    {30, 2, LevelType::Coins, 115, ExtraTarget::NoBurntFood, 0, 10},
    {39, 2, LevelType::Likes, 12, ExtraTarget::NoDustbin, 0, 13},
    {45, 2, LevelType::Likes, 13, ExtraTarget::None, 0, 13},
    {56, 2, LevelType::Coins, 435, ExtraTarget::NoDustbin, 75, 18},
    {59, 2, LevelType::DishesServed, 30, ExtraTarget::NoDustbin, 0, 19},
    {60, 2, LevelType::Coins, 490, ExtraTarget::NoLostCustomer, 0, 20},
    {61, 3, LevelType::Coins, 28, ExtraTarget::None, 0, 6},
    {66, 3, LevelType::Coins, 62, ExtraTarget::None, 52, 9},
    {82, 3, LevelType::DishesServed, 25, ExtraTarget::NoDustbin, 0, 15},
    {94, 3, LevelType::Coins, 440, ExtraTarget::NoBurntFood, 0, 21},
    {97, 3, LevelType::Likes, 21, ExtraTarget::NoLostCustomer, 0, 22},
    {99, 3, LevelType::Coins, 480, ExtraTarget::NoDustbin, 80, 22},
    {100, 3, LevelType::Coins, 450, ExtraTarget::NoLostCustomer, 0, 20},
};

TEST_F(LevelTable, SpotChecksPerKitchen) {
    for (const Row& r : kSpotChecks) {
        SCOPED_TRACE(r.level);
        // With another kitchen set the lookups read 0: level 21 has a target of 32 in kitchen 2
        // but 0 in kitchen 1.
        TRUCKNO = r.truck;
        EXPECT_EQ(LevelManager::GetLevelType(r.level), r.type);
        EXPECT_EQ(LevelManager::GetLevelTarget(r.level), r.target);
        EXPECT_EQ(LevelManager::GetLevelExtraTarget(r.level), r.extra);
        EXPECT_EQ(LevelManager::GetLevelTime(r.level), r.time);
        EXPECT_EQ(LevelManager::GetTotalCustomers(r.level), r.customers);
    }
}

// The totals over all 100 levels catch a mistyped row that the spot checks miss.
TEST_F(LevelTable, TotalsOverAllLevels) {
    // Indexed by the type and extra values themselves. Types run from 1 to 3, so byType[0] stays
    // 0, while extras use 0 to 3.
    std::array<int, 4> byType{}, byExtra{};
    int timed = 0, timedCoins = 0, customers = 0, targets = 0, times = 0;
    for (int level = 1; level <= 100; ++level) {
        TRUCKNO = KitchenOfLevel(level);
        const int type = LevelManager::GetLevelType(level);
        const int extra = LevelManager::GetLevelExtraTarget(level);
        // ASSERT rather than EXPECT, because a value out of range has to end the test before it
        // indexes the four-element arrays below.
        ASSERT_TRUE(type >= 1 && type <= 3) << level;
        ASSERT_TRUE(extra >= 0 && extra <= 3) << level;
        ++byType[type];
        ++byExtra[extra];
        if (LevelManager::GetLevelTime(level) > 0) {
            ++timed;
            timedCoins += type == LevelType::Coins;
        }
        customers += LevelManager::GetTotalCustomers(level);
        targets += LevelManager::GetLevelTarget(level);
        times += LevelManager::GetLevelTime(level);
    }
    // The three type counts add up to 100, and so do the four extra counts. Changing a level means
    // adjusting the sums it touches: raising one target by 5 turns 17545 into 17550.
    EXPECT_EQ(byType[LevelType::Coins], 78);
    EXPECT_EQ(byType[LevelType::DishesServed], 9);
    EXPECT_EQ(byType[LevelType::Likes], 13);
    EXPECT_EQ(byExtra[ExtraTarget::None], 61);
    EXPECT_EQ(byExtra[ExtraTarget::NoBurntFood], 14);
    EXPECT_EQ(byExtra[ExtraTarget::NoLostCustomer], 13);
    EXPECT_EQ(byExtra[ExtraTarget::NoDustbin], 12);
    EXPECT_EQ(timed, 12);
    // Equal to the timed count, so every timed level is a coin level.
    EXPECT_EQ(timedCoins, 12);
    EXPECT_EQ(customers, 1363);
    EXPECT_EQ(targets, 17545);
    EXPECT_EQ(times, 757);
}

TEST_F(LevelTable, LevelsPerKitchen) {
    EXPECT_EQ(LevelManager::GetTotalKeyTruck(1), 20);
    EXPECT_EQ(LevelManager::GetTotalKeyTruck(2), 40);
    EXPECT_EQ(LevelManager::GetTotalKeyTruck(3), 40);
    // An unknown kitchen has 0 levels, yet its first level, checked further down, reads 1 and not
    // 0.
    for (int truck : {0, -1, 4, INT_MIN, INT_MAX})
        EXPECT_EQ(LevelManager::GetTotalKeyTruck(truck), 0) << truck;
    EXPECT_EQ(LevelManager::GetFirstLevel(1), 1);
    EXPECT_EQ(LevelManager::GetFirstLevel(2), 21);
    EXPECT_EQ(LevelManager::GetFirstLevel(3), 61);
    for (int truck : {0, -1, 4, INT_MIN, INT_MAX}) EXPECT_EQ(LevelManager::GetFirstLevel(truck), 1) << truck;

    // Each kitchen answers for exactly its own run of levels, and the runs cover 1..100.
    int first = 1;
    for (int truck = 1; truck <= 3; ++truck) {
        TRUCKNO = truck;
        const int count = LevelManager::GetTotalKeyTruck(truck);
        EXPECT_EQ(LevelManager::GetFirstLevel(truck), first) << truck;
        // Goes one level past both ends of the table. A positive customer count stands for the
        // kitchen having the level: for kitchen 2 it must hold for 21 to 60 and fail for 0 to 20
        // and 61 to 101.
        for (int level = 0; level <= 101; ++level) {
            const bool own = level >= first && level < first + count;
            EXPECT_EQ(LevelManager::GetTotalCustomers(level) > 0, own)
                << "truck " << truck << " level " << level;
        }
        // The next run has to start right after this one: 1 + 20 = 21, 21 + 40 = 61, 61 + 40 =
        // 101, one past the last level.
        first += count;
    }
    EXPECT_EQ(first, 101);
}

// The kitchens' traits hold the same runs as the level table, and a level finds its kitchen from
// them: the edges of every run, and kitchen 1 for a level outside them all.
TEST_F(LevelTable, TraitsRangesMatchTheTableAndFindEachLevelsKitchen) {
    int first = 1;
    for (int truck = 1; truck <= 3; ++truck) {
        const KitchenTraits& traits = KitchenTraitsOf(truck);
        EXPECT_EQ(traits.firstLevel, first) << truck;
        // Both ends belong to the run, hence the + 1: kitchen 2 gives 60 - 21 + 1 = 40.
        EXPECT_EQ(traits.lastLevel - traits.firstLevel + 1, LevelManager::GetTotalKeyTruck(truck)) << truck;
        first = traits.lastLevel + 1;
    }
    const struct {
        int level, truck;
    } cases[] = {{1, 1},   {20, 1}, {21, 2},  {60, 2}, {61, 3},
                 {100, 3}, {0, 1},  {101, 1}, {-5, 1}, {INT_MAX, 1}};
    for (const auto& c : cases) EXPECT_EQ(KitchenOfLevel(c.level), c.truck) << c.level;
}

TEST_F(LevelTable, LookupsOutsideTheKitchenOrWithAnUnknownKitchenReadZero) {
    struct Case {
        int truck, level;
    };
    // Mixes levels of a neighbouring kitchen (21 asked of kitchen 1), levels outside 1..100, and
    // unknown kitchens asked for levels that do exist.
    const Case cases[] = {
        {1, 0},  {1, -1}, {1, 21},      {1, 61},        {1, 101},     {2, 20},
        {2, 61}, {3, 60}, {3, 101},     {3, 200},       {0, 1},       {0, 21},
        {4, 61}, {-1, 5}, {INT_MAX, 1}, {INT_MIN, 100}, {2, INT_MIN}, {3, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "truck " << c.truck << " level " << c.level);
        TRUCKNO = c.truck;
        EXPECT_EQ(LevelManager::GetLevelTarget(c.level), 0);
        EXPECT_EQ(LevelManager::GetLevelType(c.level), 0);
        EXPECT_EQ(LevelManager::GetLevelExtraTarget(c.level), 0);
        EXPECT_EQ(LevelManager::GetLevelTime(c.level), 0);
        EXPECT_EQ(LevelManager::GetTotalCustomers(c.level), 0);
    }
}

// Patience per level, 1..100, outside tutorial mode.
constexpr std::array<int, 100> kPatience = {
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 15, 15, 15, 15, 15, // 1..20
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, // 21..40
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 22, 24, 24, 24, 20, 20, 20, 19, 19, // 41..60
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 21, 24, 24, 21, 24, // 61..80
    24, 21, 24, 24, 24, 20, 24, 24, 24, 24, 20, 20, 20, 20, 20, 20, 18, 18, 18, 18, // 81..100
};

TEST_F(LevelTable, PatienceOfEveryLevel) {
    for (int level = 1; level <= 100; ++level) {
        TRUCKNO = KitchenOfLevel(level);
        // Needed although the level is also passed, since patience is decided by this global.
        LEVEL = level;
        // The array starts at level 1, so level 52 reads entry 51, which is 22. Whole numbers this
        // small are exact in a float, so comparing for equality works.
        EXPECT_EQ(LevelManager::GetCustomerSpeed(LEVEL), static_cast<float>(kPatience[level - 1])) << level;
    }
}

TEST_F(LevelTable, PatienceFollowsLevelAndKitchenAndTutorialModeOverridesIt) {
    // The level being played decides, whatever is passed.
    TRUCKNO = 1;
    LEVEL = 15;
    // The argument names a level whose patience is 15, the global one whose patience is 24, and
    // the global wins.
    EXPECT_EQ(LevelManager::GetCustomerSpeed(16), 24.0f);

    // Unknown kitchens have no patience; the rule has no level range of its own.
    for (int truck : {0, 4, -2}) {
        TRUCKNO = truck;
        LEVEL = 10;
        EXPECT_EQ(LevelManager::GetCustomerSpeed(LEVEL), 0.0f) << truck;
    }
    TRUCKNO = 1;
    LEVEL = 0;
    // Level 0 belongs to no kitchen and its other lookups read 0, yet kitchen 1 still answers with
    // a patience here.
    EXPECT_EQ(LevelManager::GetCustomerSpeed(LEVEL), 24.0f);

    // Tutorial mode beats both rules above: kitchen 0, which just read 0, and level 16, otherwise
    // 15 in kitchen 1, now give the same value.
    IS_HINT = true;
    for (int truck : {1, 2, 3, 0, 7}) {
        for (int level : {0, 1, 16, 52, 97, 100, 1000}) {
            TRUCKNO = truck;
            LEVEL = level;
            EXPECT_EQ(LevelManager::GetCustomerSpeed(LEVEL), 1e9f) << truck << " " << level;
        }
    }
    EXPECT_EQ(Patience::Tutorial, 1000000000.0f);
}

} // namespace
