/*
 * Holds the menu of the three kitchens as constant tables and looks up rows by kitchen and number.
 * A dish row names its foods by their numbers in the same kitchen's food list, so going from a
 * dish to its foods means calling FindFood with the same truck. Food numbers restart at 1 in each
 * kitchen and mean nothing without the truck. The lookups return pointers into the tables, which
 * live as long as the program, so callers neither copy nor free them.
 */
#include "foundation/Dishes.h"

namespace {

using R = FoodRole;

// clang-format off
constexpr FoodInfo kFoods[] = {
    {1, 1, "Bread",          R::Base},
    {1, 2, "Juice",          R::Drink},
    {1, 3, "Chocolate Jam",  R::Topping},
    {1, 4, "Pineapple Jam",  R::Topping},
    {1, 5, "Green Chutney",  R::Topping},
    {1, 6, "Salad",          R::Topping},
    {1, 7, "Fruits",         R::Topping},

    {2, 1, "Bun",            R::Base},
    {2, 2, "Tikki",          R::Topping},
    {2, 3, "Cheese",         R::Topping},
    {2, 4, "Tomato",         R::Topping},
    {2, 5, "Hotdog Bun",     R::Base},
    {2, 6, "Sausage",        R::Topping},
    {2, 7, "Cabagge",        R::Topping},
    {2, 8, "Sauace",         R::Topping},
    {2, 9, "French Fries",   R::Drink},
    {2, 10, "Coke",          R::Drink},

    {3, 1, "Noodle",         R::Base},
    {3, 2, "Vegies",         R::Topping},
    {3, 3, "Cheese",         R::Topping},
    {3, 4, "Pasta",          R::Base},
    {3, 5, "Red Sauce",      R::Topping},
    {3, 6, "White Sauce",    R::Topping},
    {3, 7, "Cheese",         R::Topping},
    {3, 8, "Custored Apple", R::Drink},
    {3, 9, "Tomato Soup",    R::Drink},
};

// Food numbers of each dish, in its kitchen's list.
constexpr int kF1[] = {1};
// The lists carry numbers only, so kitchens share them: {1, 2} is bun and tikki in kitchen 2, but
// noodle and vegies in kitchen 3.
constexpr int kF1_2[] = {1, 2};
constexpr int kF1_3[] = {1, 3};
constexpr int kF1_4[] = {1, 4};
constexpr int kF1_5[] = {1, 5};
constexpr int kF1_6[] = {1, 6};
constexpr int kF1_2_3[] = {1, 2, 3};
constexpr int kF1_2_4[] = {1, 2, 4};
// A food number missing from the kitchen's list would go unnoticed in the price, as GetItemsCoin
// skips foods it cannot find.
constexpr int kF1_3_7[] = {1, 3, 7};
constexpr int kF1_4_7[] = {1, 4, 7};
constexpr int kF1_5_6[] = {1, 5, 6};
constexpr int kF1_2_3_4[] = {1, 2, 3, 4};
// Drinks and sides are dishes of a single food, so they are priced by the same sum as the others.
constexpr int kF2[] = {2};
constexpr int kF4[] = {4};
constexpr int kF4_5[] = {4, 5};
constexpr int kF4_6[] = {4, 6};
constexpr int kF4_5_7[] = {4, 5, 7};
constexpr int kF4_6_7[] = {4, 6, 7};
constexpr int kF5_6[] = {5, 6};
constexpr int kF5_6_7[] = {5, 6, 7};
// Serves both sauce hotdogs: the food list does not tell the sauces apart, only the dish id and
// the image do, and the two cost the same.
constexpr int kF5_6_8[] = {5, 6, 8};
constexpr int kF5_6_7_8[] = {5, 6, 7, 8};
constexpr int kF8[] = {8};
// Kitchen 2 reads this as French fries and kitchen 3 as tomato soup.
constexpr int kF9[] = {9};
constexpr int kF10[] = {10};

using namespace DishId;

// Row order matters at the start of each kitchen's block, because FirstDishOf answers the first
// row it meets. As a price example, CheeseTomatoBurger with all foods at level 0 is one base and
// three toppings, 5 + 1 + 1 + 1 = 8.
constexpr DishInfo kDishes[] = {
    {Bread,                  1, "Bread",                  kF1,       "T1_OP_Bread1.png"},
    {GreenChutneyBread,      1, "GreenChutneyBread",      kF1_5,     "T1_OP_Bread6.png"},
    {ChocolateJamBread,      1, "ChocolateJamBread",      kF1_3,     "T1_OP_Bread2.png"},
    {PineappleJamBread,      1, "PineappleJamBread",      kF1_4,     "T1_OP_Bread4.png"},
    {SaladBread,             1, "SaladBread",             kF1_6,     "T1_OP_Bread8.png"},
    {GreenChutneySaladBread, 1, "GreenChutneySaladBread", kF1_5_6,   "T1_OP_Bread7.png"},
    {ChocolateJamFruitBread, 1, "ChocolateJamFruitBread", kF1_3_7,   "T1_OP_Bread3.png"},
    {PineappleJamFruitBread, 1, "PineappleJamFruitBread", kF1_4_7,   "T1_OP_Bread5.png"},
    {StrawberryJuice,        1, "StrawberryJuice",        kF2,       "T1_OP_Juice.png"},

    {Burger,                 2, "Burger",                 kF1_2,     "T2_OPFood1.png"},
    {CheeseBurger,           2, "CheeseBurger",           kF1_2_3,   "T2_OPFood2.png"},
    {TomatoBurger,           2, "TomatoBurger",           kF1_2_4,   "T2_OPFood3.png"},
    {CheeseTomatoBurger,     2, "CheeseTomatoBurger",     kF1_2_3_4, "T2_OPFood4.png"},
    {Hotdog,                 2, "Hotdog",                 kF5_6,     "T2_OPFood6.png"},
    {CabbageHotdog,          2, "CabbageHotdog",          kF5_6_7,   "T2_OPFood7.png"},
    {Sauce1Hotdog,           2, "Sauce1Hotdog",           kF5_6_8,   "T2_OPFood8.png"},
    {Sauce2Hotdog,           2, "Sauce2Hotdog",           kF5_6_8,   "T2_OPFood9.png"},
    {CabbageSauce1Hotdog,    2, "CabbageSauce1Hotdog",    kF5_6_7_8, "T2_OPFood10.png"},
    {CabbageSauce2Hotdog,    2, "CabbageSauce2Hotdog",    kF5_6_7_8, "T2_OPFood11.png"},
    {FrenchFries,            2, "FrenchFries",            kF9,       "T2_OPFood12.png"},
    {Coke,                   2, "Coke",                   kF10,      "T2_OPFood13.png"},

    {Noodles,                3, "Noodles",                kF1,       "T3_OPFood1.png"},
    {VegNoodles,             3, "VegNoodles",             kF1_2,     "T3_OPFood2.png"},
    {CheeseNoodles,          3, "CheeseNoodles",          kF1_3,     "T3_OPFood3.png"},
    {VegCheeseNoodles,       3, "VegCheeseNoodles",       kF1_2_3,   "T3_OPFood4.png"},
    {Pasta,                  3, "Pasta",                  kF4,       "T3_OPFood5.png"},
    {RedSaucePasta,          3, "RedSaucePasta",          kF4_5,     "T3_OPFood6.png"},
    {WhiteSaucePasta,        3, "WhiteSaucePasta",        kF4_6,     "T3_OPFood7.png"},
    {RedSauceCheesePasta,    3, "RedSauceCheesePasta",    kF4_5_7,   "T3_OPFood8.png"},
    {WhiteSauceCheesePasta,  3, "WhiteSauceCheesePasta",  kF4_6_7,   "T3_OPFood9.png"},
    {CustardApple,           3, "CustardApple",           kF8,       "T3_OPFood10.png"},
    {TomatoSoup,             3, "TomatoSoup",             kF9,       "T3_OPFood11.png"},
};
// clang-format on

} // namespace

// Covers all kitchens in one span, so a caller that wants one kitchen has to filter by truck.
std::span<const FoodInfo> FoodTable() {
    return kFoods;
}

std::span<const DishInfo> DishTable() {
    return kDishes;
}

const FoodInfo* FindFood(int truck, int food) {
    for (const FoodInfo& f : kFoods) {
        // Both fields must match: number 3 alone would find chocolate jam first, even for kitchen
        // 2, where it is cheese.
        if (f.truck == truck && f.number == food) return &f;
    }
    return nullptr;
}

const DishInfo* FindDish(int truck, int dishId) {
    for (const DishInfo& d : kDishes) {
        // An id that only another kitchen's rows hold ends in null, which GetItemsCoin turns into
        // a pay of 0.
        if (d.truck == truck && d.id == dishId) return &d;
    }
    return nullptr;
}

// Gives the id of the kitchen's plain opening dish, for example Burger for 2. A kitchen without
// rows, such as 4, gives 0, so check for that before passing the result on to FindDish.
int FirstDishOf(int truck) {
    for (const DishInfo& d : kDishes) {
        if (d.truck == truck) return d.id;
    }
    return 0;
}
