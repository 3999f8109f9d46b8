#pragma once

#include "engine/Forward.h"
#include "kitchens/KitchenBase.h"
#include "kitchens/StationDial.h"
#include "kitchens/ToppingTable.h"
#include "kitchens/Truck2Coke.h"
#include "kitchens/Truck2CookLine.h"
#include "kitchens/Truck2Fries.h"
#include "kitchens/Truck2Plates.h"
#include "kitchens/Truck2Toppings.h"

#include <array>
#include <map>
#include <span>

namespace truck2 {
struct ToppingStation;
}

// The burger kitchen (levels 21-60): burgers from buns, tikkis on stoves, cheese and tomato; hotdogs
// from buns, sausages in pans, cabbage and two sauces; fries from a batch machine into boxes; coke
// from machines that refill their glasses by themselves.
class Truck2 : public KitchenOf<Truck2, 2> {
public:
    const char* typeName() const override { return "Truck2"; }

    // TouchCodes of the stations.
    enum Code : int {
        BurgerBuns = 1,
        TikkiTray = 2,
        StoveTikki = 3,
        BurgerPlateCode = 4,
        CokeGlass = 5,
        HotdogBuns = 6,
        SausageTray = 7,
        SausagePan = 8,
        HotdogPlateCode = 9,
        Cheese = 10,
        Cabbage = 11,
        FriesMachine = 12,
        FriesBox = 13,
        Tomato = 14,
        Sauce = 15,
        CupcakeButton = 101,
        AutoServeButton = 102,
    };
    // The station taps, tested in this order, each registered beside its node. Every kind is tested
    // on its own (a tap may serve two); within a kind, the first station hit ends the kind.
    enum StationTap : int {
        TikkiTrayTap,
        StovesTap,
        SausageTrayTap,
        PansTap,
        BurgerBunsTap,
        BurgerPlatesTap,
        HotdogBunsTap,
        HotdogPlatesTap,
        CheeseTap,
        TomatoTap,
        CabbageTap,
        Sauce1Tap,
        Sauce2Tap,
        FriesMachineTap,
        FriesBoxesTap,
        CokeTap,
    };
    // Topping kinds of the topping table.
    enum Topping : int { ToppingCheese = 1, ToppingTomato, ToppingCabbage, ToppingSauce1, ToppingSauce2 };
    // Dustbin kinds.
    enum BinKind : int { BinTikki = 1, BinBurgerPlate = 2, BinSausage = 3, BinHotdogPlate = 4, BinFries = 5 };
    // Plate states besides the dishes they hold.
    static constexpr int kBurgerBun = 101;
    static constexpr int kHotdogBun = 111;

    static std::span<const ToppingRule> ToppingRules();

    // A tikki stove or a sausage pan: the tag of `node` is its StationState.
    struct CookStation {
        engine::Sprite* node = nullptr;
        engine::Sprite* item = nullptr;    // the tikki or sausage
        engine::Sprite* overlay = nullptr; // the cooked image fading in over the raw one
        engine::Sprite* oil = nullptr;     // pans only
        engine::Sprite* placeholder = nullptr;
        StationDial dial;
        engine::ParticleSystem* fire = nullptr; // stove fire, pan oil
        engine::ParticleSystem* sizzle = nullptr;
        engine::ParticleSystem* burn = nullptr;
        float scale = 1.0f;
        int sound = 0;
    };
    // A burger or hotdog plate: the tag of `node` is its PlateState or the DishId it holds.
    struct LinePlate {
        engine::Sprite* node = nullptr;
        engine::Sprite* food = nullptr;
        float scale = 1.0f;
    };
    struct CokeMachine {
        engine::Sprite* node = nullptr;
        engine::Sprite* lever = nullptr;
        engine::Sprite* glass = nullptr; // tag: PlateState
        engine::ProgressTimer* fill = nullptr;
        engine::ProgressTimer* fillEdge = nullptr;
        engine::Sprite* front = nullptr;
        engine::ParticleSystem* pour = nullptr;
        engine::ParticleSystem* bubbles = nullptr;
        int sound = 0;
    };

    // ---- Lookups ----------------------------------------------------------------------------------
    int CheckEmptyTikki() const;
    int CheckEmptySausag() const;
    int CheckEmptyBPlate() const;
    int CheckEmptyHPlate() const;
    int CheckBPlate() const;
    int CheckSPlate() const;
    bool CheckEmptyFF() const;
    float GetTikkiMakingTime() const;
    float GetSausageMakingTime() const;
    float GetFFMakingTime() const;
    float GetJuiceMakingTime() const;

    // ---- Burger and hotdog lines ------------------------------------------------------------------
    void PutBurgerOnPlate(int plate);
    void PutHotdogOnPlate(int plate);
    void ProcessTikki(int stove);
    void ProcessSasg(int pan);
    void BurnTikki(int stove);
    void BurnSausage(int pan);
    void AfterBurnTikki(int stove);
    void AfterBurnSausage(int pan);
    void PutTikkiOnPlate(int stove, int plate);
    void PutSausgOnPlate(int pan, int plate);
    // Topping taps: burger 1 cheese, 2 tomato; hotdog 1 cabbage, 2 first sauce, 3 second sauce.
    void OnBurger(int topping);
    void OnHotdog(int topping);
    void ApplyBurgerToping(int kind, int plate);
    void ApplyHotdogToping(int kind, int plate);

    // ---- Fries and coke ---------------------------------------------------------------------------
    void MakeFF();
    void FillFFBox();
    void BurnFF();
    void AfterBurnFF();
    void GiveFFCustomer(int box, int serial);
    void FillJuice(int machine);
    void GiveJuiceCustomer(int machine, int serial);

    // ---- Hooks ------------------------------------------------------------------------------------
    void BuildStations() override;
    bool StartTutorial() override;
    void ShowIndication(int step) override;
    int LastTutorialCode() const override;
    // The kitchen's own "Indication.png" pointer.
    void ParkStepPointer() override;
    void PlaceStepPointer(engine::Vec2 at) override;
    void EmptyBurntStations() override;
    void OnLevelEnd() override;
    void OnCustomerArrived(Customer* customer, bool replacement) override;
    void OnCupcakeGiven(int serial) override;
    void OnAutoServeUsed() override;

    // ---- State ------------------------------------------------------------------------------------
    int stoveCount = 1;
    int glassCount = 1;
    int plateCount = 1;
    int panCount = 1;
    int boxCount = 1;
    bool hotdogUnlocked = false;
    bool cheeseUnlocked = false;
    bool cabbageUnlocked = false;
    bool friesUnlocked = false;
    bool tomatoUnlocked = false;
    bool sauce1Unlocked = false;
    bool sauce2Unlocked = false;
    bool toppingApplied = false;
    bool cupcakeTutorial = false;
    bool autoServeTutorial = false;

    std::array<CookStation, 4> stoves{}; // entries 1..3
    std::array<CookStation, 4> pans{};   // entries 1..3
    std::array<LinePlate, 4> burgerPlates{};
    std::array<LinePlate, 4> hotdogPlates{};
    std::array<CokeMachine, 4> cokeMachines{};
    std::array<engine::Sprite*, 4> friesBoxes{};

    std::array<engine::Sprite*, 2> burgerBuns{};
    std::array<engine::Sprite*, 2> hotdogBuns{};
    engine::Sprite* cheesePlate = nullptr;
    engine::Sprite* tomato = nullptr;
    engine::Sprite* cabbage = nullptr;
    engine::Sprite* sauce1 = nullptr;
    engine::Sprite* sauce2 = nullptr;
    engine::Sprite* noSpace = nullptr;
    engine::Sprite* blockSign = nullptr;
    engine::Sprite* pointer = nullptr; // the tutorial pointer "Indication.png"

    // Tap areas.
    engine::Sprite* burgerBunArea = nullptr;
    engine::Sprite* hotdogBunArea = nullptr;
    engine::Sprite* tikkiTrayArea = nullptr;
    engine::Sprite* sausageTrayArea = nullptr;
    engine::Sprite* tomatoArea = nullptr;
    engine::Sprite* cabbageArea = nullptr;
    engine::Sprite* friesArea = nullptr;

    // Fries machine (tag: StationState).
    engine::Sprite* friesMachine = nullptr;
    engine::Sprite* friesBasket = nullptr;
    StationDial friesDial;

    static constexpr engine::Vec2 kDustbinPos{1140.0f, -5.0f};

    // ---- Station lines: each builds its stations, answers their taps and runs them ---------------
    truck2::CookLine stoveLine{*this, false}; // tikki tray and stoves
    truck2::CookLine panLine{*this, true};    // sausage tray and pans
    truck2::Plates plates{*this};             // bun table, burger and hotdog plates
    truck2::ToppingBoard toppingBoard{*this}; // cheese, tomato, cabbage, sauces
    truck2::FriesLine friesLine{*this};       // fries machine and boxes
    truck2::CokeLine cokeLine{*this};         // coke machines

private:
    friend class truck2::CokeLine;
    friend class truck2::CookLine;
    friend class truck2::FriesLine;
    friend class truck2::Plates;
    friend class truck2::ToppingBoard;

    void NextStep(int step);
    // Whether the level teaches that line (burger 21, 28, 42; hotdog 24, 32, 48).
    bool LineTutorial(bool hotdog) const;
    void EndBoosterLesson(bool& lesson, const char* key);
    void Hop(engine::Node* node, float delay, float height, float seconds);

    std::map<const engine::Node*, engine::Vec2> homes_;
};
