#pragma once

#include <span>
#include <string_view>

// The number naming one dish a customer can order. The bread and juice kitchen (TRUCKNO 1) uses
// 1..9, the burger kitchen (2) 102..105 and 112..119, the noodle kitchen (3) 301..304 and 311..317.
namespace DishId {
enum Value : int {
    Bread = 1,
    GreenChutneyBread = 2,
    ChocolateJamBread = 3,
    PineappleJamBread = 4,
    SaladBread = 5,
    GreenChutneySaladBread = 6,
    ChocolateJamFruitBread = 7,
    PineappleJamFruitBread = 8,
    StrawberryJuice = 9,

    Burger = 102,
    CheeseBurger = 103,
    TomatoBurger = 104,
    CheeseTomatoBurger = 105,
    Hotdog = 112,
    CabbageHotdog = 113,
    Sauce1Hotdog = 114,
    Sauce2Hotdog = 115,
    CabbageSauce1Hotdog = 116,
    CabbageSauce2Hotdog = 117,
    FrenchFries = 118,
    Coke = 119,

    Noodles = 301,
    VegNoodles = 302,
    CheeseNoodles = 303,
    VegCheeseNoodles = 304,
    Pasta = 311,
    RedSaucePasta = 312,
    WhiteSaucePasta = 313,
    RedSauceCheesePasta = 314,
    WhiteSauceCheesePasta = 315,
    CustardApple = 316,
    TomatoSoup = 317,
};
} // namespace DishId

// What a food is in a dish; it decides the food's price table.
enum class FoodRole { Base, Topping, Drink };

// One food of a kitchen's list, numbered from 1 in the order the upgrade screen shows it (the
// number in the saved key of its upgrade level).
struct FoodInfo {
    int truck;
    int number;
    std::string_view name;
    FoodRole role;
};

// One dish: its kitchen, the food numbers it is made of (base or drink first) and the icon that
// names it in an order bubble.
struct DishInfo {
    int id; // a DishId
    int truck;
    std::string_view name;
    std::span<const int> foods;
    std::string_view orderIcon;
};

// Every food of the three kitchens, kitchen by kitchen in list order.
std::span<const FoodInfo> FoodTable();
// Every dish of the three kitchens, in DishId order.
std::span<const DishInfo> DishTable();

// The food of that number in that kitchen, or null.
const FoodInfo* FindFood(int truck, int food);
// The dish with that id when it belongs to that kitchen, or null.
const DishInfo* FindDish(int truck, int dishId);
// The kitchen's first dish (1, 102 or 301); 0 for a truck outside 1..3.
int FirstDishOf(int truck);
