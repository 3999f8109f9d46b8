/*
 * Checks what is paid for a dish and for a single food, and that the dish and food tables fit
 * together. A test writes upgrade levels into the store under per-kitchen keys, sets the global
 * TRUCKNO, then asks Coins, whose calls take no kitchen argument. The levels must therefore be
 * written for the same kitchen that TRUCKNO names. The tests with rows of cases run SetUp again
 * before each row, so levels from one row do not reach the next. The last test walks the dish
 * table itself, so a newly added dish is checked without a new row.
 */
#include "foundation/Coins.h"
#include "foundation/Dishes.h"
#include "foundation/Order.h"
#include "tests/game/SavedProgressFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

using Levels = std::map<int, int>; // food number -> upgrade level

class CoinsTest : public SavedProgressTest {
protected:
    void SetUp() override {
        SavedProgressTest::SetUp();
        Store().setSaveFolder(""); // memory only: these tests write many levels
    }
    // Upgrade levels of the given kitchen; unnamed foods stay at 0.
    void SetLevels(int truck, const Levels& levels) {
        // The key joins both numbers, so food 10 of kitchen 2 is stored as Upgrade_T2Food10.
        // Levels are passed on as given, which lets the damaged-save rows store INT_MAX or -1 and
        // leaves the limiting to the pricing code.
        for (const auto& [food, level] : levels)
            Store().setIntegerForKey("Upgrade_T" + std::to_string(truck) + "Food" + std::to_string(food),
                                     level);
    }
};

TEST_F(CoinsTest, ADishPaysTheSumOfItsFoodsAtTheirUpgradeLevels) {
    struct Case {
        const char* what;
        int truck;
        int dish;
        Levels levels;
        int pay;
    };
    // The sums follow from 5 + level for a base, 5 + 2 * level for a drink and 1 + level for a
    // topping. Chocolate jam fruit bread at levels 0, 2 and 1 pays 5 + 3 + 2 = 10.
    const Case cases[] = {
        {"plain bread", 1, DishId::Bread, {}, 5},
        {"chocolate jam fruit bread", 1, DishId::ChocolateJamFruitBread, {{1, 0}, {3, 2}, {7, 1}}, 10},
        {"pineapple jam fruit bread", 1, DishId::PineappleJamFruitBread, {{1, 1}, {4, 2}, {7, 0}}, 10},
        {"juice is a drink", 1, DishId::StrawberryJuice, {{2, 3}}, 11},
        {"juice ignores the bread's level", 1, DishId::StrawberryJuice, {{1, 3}}, 5},
        {"cheese tomato burger fully upgraded",
         2,
         DishId::CheeseTomatoBurger,
         {{1, 3}, {2, 3}, {3, 3}, {4, 3}},
         20},
        {"hotdog on its own bun", 2, DishId::Hotdog, {{1, 3}, {5, 2}}, 8},
        {"coke", 2, DishId::Coke, {}, 5},
        {"french fries", 2, DishId::FrenchFries, {{9, 1}}, 7},
        {"red sauce cheese pasta uses the pasta cheese",
         3,
         DishId::RedSauceCheesePasta,
         {{4, 3}, {5, 0}, {7, 1}, {3, 3}},
         11},
        {"cheese noodles use the noodle cheese", 3, DishId::CheeseNoodles, {{1, 2}, {3, 1}, {7, 3}}, 9},
        {"tomato soup", 3, DishId::TomatoSoup, {{9, 2}}, 9},
        // Outside the tables.
        {"a burger in the bread kitchen", 1, DishId::Burger, {}, 0},
        {"bread in the noodle kitchen", 3, DishId::Bread, {}, 0},
        {"an id between the dish ranges", 2, 108, {}, 0},
        {"an id between the dish ranges", 3, 305, {}, 0},
        {"no dish 0", 1, 0, {}, 0},
        {"a negative id", 1, -1, {}, 0},
        {"no kitchen 0", 0, DishId::Bread, {}, 0},
        {"no kitchen 4", 4, DishId::Bread, {}, 0},
        // A damaged save: the level is read within the table.
        {"a level above 3 prices that food at 3", 1, DishId::ChocolateJamBread, {{1, 4}, {3, 1}}, 10},
        {"the largest level prices that food at 3", 1, DishId::ChocolateJamBread, {{1, INT_MAX}, {3, 1}}, 10},
        {"a negative level prices that food at 0", 1, DishId::ChocolateJamBread, {{1, 2}, {3, -1}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": dish " + std::to_string(c.dish) + " in kitchen " +
                     std::to_string(c.truck));
        // Needed before each row: "juice is a drink" leaves food 2 at level 3, and the next row
        // expects 5 for the same juice, not 11.
        SetUp();
        SetLevels(c.truck, c.levels);
        TRUCKNO = c.truck;
        EXPECT_EQ(Coins::GetItemsCoin(c.dish), c.pay);
    }
}

TEST_F(CoinsTest, TheTwoSauceHotdogsAlwaysPayTheSame) {
    TRUCKNO = 2;
    for (int level = 0; level <= 3; ++level) {
        // Both keys are overwritten on each pass, so no reset is needed. The two levels move in
        // opposite directions, 0 and 3 up to 3 and 0, so the pairs are compared over uneven mixes.
        SetLevels(2, {{8, level}, {5, 3 - level}});
        EXPECT_EQ(Coins::GetItemsCoin(DishId::Sauce1Hotdog), Coins::GetItemsCoin(DishId::Sauce2Hotdog));
        EXPECT_EQ(Coins::GetItemsCoin(DishId::CabbageSauce1Hotdog),
                  Coins::GetItemsCoin(DishId::CabbageSauce2Hotdog));
    }
}

TEST_F(CoinsTest, AFoodIsPricedByItsRoleAndLevel) {
    struct Case {
        int truck;
        int food;
        int level;
        int price;
    };
    // A food number or kitchen outside the tables is worth 0, which differs from a known food at
    // level 0: that still brings 5 or 1 by its role.
    const Case cases[] = {
        {1, 1, 0, 5},
        {1, 1, 3, 8},
        {1, 2, 1, 7},
        {1, 7, 2, 3},
        {2, 5, 1, 6},
        {2, 8, 3, 4},
        {2, 10, 2, 9},
        {3, 4, 2, 7},
        {3, 8, 3, 11},
        {3, 9, 0, 5},
        {3, 7, 1, 2},
        {1, 8, 0, 0},
        {1, 0, 0, 0},
        {2, 11, 0, 0},
        {3, 10, 0, 0},
        {0, 1, 0, 0},
        // Damaged levels read within the table: above 3 as 3, below 0 as 0.
        {1, 3, 4, 4},
        {1, 3, 99, 4},
        {1, 3, INT_MAX, 4},
        {1, 3, -1, 1},
        {1, 3, INT_MIN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("food " + std::to_string(c.food) + " of kitchen " + std::to_string(c.truck) +
                     " at level " + std::to_string(c.level));
        SetUp();
        SetLevels(c.truck, {{c.food, c.level}});
        TRUCKNO = c.truck;
        EXPECT_EQ(Coins::NewGetItemsCoin(c.food), c.price);
    }
}

// Every dish is made of foods its kitchen has, starting with a base or a drink, so none is free;
// and it has an order icon.
TEST_F(CoinsTest, EveryDishIsMadeOfItsKitchensFoods) {
    for (const DishInfo& dish : DishTable()) {
        SCOPED_TRACE(std::string(dish.name));
        TRUCKNO = dish.truck;
        // Stops the test here on an empty list, because foods[0] is read below.
        ASSERT_FALSE(dish.foods.empty());
        for (int food : dish.foods) EXPECT_NE(FindFood(dish.truck, food), nullptr) << food;
        const FoodInfo* first = FindFood(dish.truck, dish.foods[0]);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->role, FoodRole::Topping);
        // 5 is the price of a base or drink at level 0, so it is the least a dish can pay.
        EXPECT_GE(Coins::GetItemsCoin(dish.id), 5);
        EXPECT_FALSE(Order::GetOrderImage(dish.id).empty());
    }
}

} // namespace
