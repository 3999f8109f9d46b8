#pragma once

#include "engine/Forward.h"
#include "kitchens/KitchenBase.h"
#include "kitchens/StationDial.h"
#include "kitchens/ToppingTable.h"

#include <array>

// The bread and juice kitchen (levels 1-20): toast from bread machines onto plates, toppings on the
// plates, strawberry juice from the juice machine into glasses.
class Truck1 : public KitchenOf<Truck1, 1> {
public:
    const char* typeName() const override { return "Truck1"; }

    // TouchCodes of the stations.
    enum Code : int {
        BreadTable = 1,
        StrawberryBowl = 2,
        GreenChutney = 3,
        ChocolateJam = 4,
        PineappleJam = 5,
        Salad = 6,
        Fruits = 7,
        PlateCode = 8,
        GlassCode = 9,
        BurntMachine = 10,
    };
    // Where a station tap lands, in this order (groups of the station route). The pantry is one
    // chain: the bread, the toppings and the strawberry bowl (their areas do not overlap); the
    // others are a loop each that the first station hit ends.
    enum StationTap : int { PantryTap, PlatesTap, GlassesTap, BurntMachinesTap };
    // Dustbin kinds: what a double tap throws away.
    enum BinKind : int { BinPlate = 1, BinMachine = 2 };
    // Topping kinds 1..5 in the order of the toppings table.
    enum Topping : int {
        ToppingChutney = 1,
        ToppingChocolate,
        ToppingPineapple,
        ToppingSalad,
        ToppingFruits
    };

    struct BreadMachine {
        engine::Sprite* node = nullptr; // tag: StationState
        engine::Sprite* toast = nullptr;
        StationDial dial;
        engine::ParticleSystem* ready = nullptr;
        engine::ParticleSystem* burn = nullptr;
        int sound = 0;
    };
    struct Plate {
        engine::Sprite* node = nullptr;    // tag: PlateState
        engine::Sprite* toast = nullptr;   // tag: DishId on the plate (0 none)
        engine::Sprite* topping = nullptr; // topping image over the toast
        float baseScale = 1.0f;
    };
    struct Glass {
        engine::Sprite* node = nullptr; // tag: PlateState
        engine::Sprite* juice = nullptr;
        engine::Sprite* straw = nullptr;
        engine::Sprite* front = nullptr;
        engine::Sprite* tapArea = nullptr;
    };
    struct ToppingStation {
        engine::Sprite* node = nullptr;
        engine::Sprite* block = nullptr;
        int code = 0;
        int fromLevel = 0;
        bool unlocked = false;
        float baseScale = 1.0f;
    };

    // ---- Stations ---------------------------------------------------------------------------------
    void StartBreadMachine(int machine);
    void ProcessBread(int machine);
    void BreadBurn(int machine);
    void AfterBreadBurn(int machine);
    void PutBreadOnPlate(int plate, int machine);
    // The first machine holding a ready toast hands it to the first empty plate.
    void HandWaitingToast();
    // Puts topping kind 1..5 on the first plate that takes it; false when none does.
    bool ApplyTopping(int kind);
    // The dish a plate holding `dish` turns into with the topping; 0 when it does not take it.
    static int ToppedDish(int kind, int dish);
    bool CheckEmptyToping(int kind) const;
    void CreateToping(int plate, engine::Node* node) const;
    void RunJuiceMachine();
    void FillGlass();
    void GiveBreadCustomer(int plate, int serial);
    void GiveJuiceCustomer(int glass, int serial);
    // Dustbin rows: false when nothing went in.
    bool ThrowPlate(int plate);
    bool ThrowBurntBread(int machine);

    int GetEmptyBreadMachine() const;
    int ISFoodReady() const;
    int GetEmptyPlate() const;
    bool ISGlassEmpty() const;
    float GetBreadMakingTime() const;
    float GetJuiceMakingTime() const;
    static float GetBreadBurningTime();
    static const char* ToppingImage(int dish);

    // ---- Hooks ------------------------------------------------------------------------------------
    void BuildStations() override;
    bool StartTutorial() override;
    void ShowIndication(int step) override;
    int LastTutorialCode() const override;
    bool GateKeepsStep() const override;
    void EmptyBurntStations() override;
    bool PreLockTouch() override;
    void AfterBuild() override;
    void OnDustbinUsed() override;

    // ---- State ------------------------------------------------------------------------------------
    int plateCount = 1;
    int machineCount = 1;
    int glassCount = 1;
    std::array<BreadMachine, 4> machines{};   // entries 1..3
    std::array<Plate, 5> plates{};            // entries 1..4
    std::array<Glass, 4> glasses{};           // entries 1..3
    std::array<ToppingStation, 6> toppings{}; // entries 1..5 (Topping kinds)
    engine::Sprite* breadTable = nullptr;
    engine::Sprite* breadTapArea = nullptr;
    std::array<engine::Sprite*, 2> looseBreads{};
    engine::Sprite* strawberryBowl = nullptr;
    engine::Sprite* juiceMachine = nullptr; // tag: 0 idle, 1 running
    StationDial juiceDial;
    int juiceSound = 0;
    engine::Sprite* breadNoSpace = nullptr;
    engine::Sprite* bowlNoSpace = nullptr;
    engine::Node* demoRunner = nullptr;
    bool demoRunning = false;

private:
    void BuildBreadLine();
    void BuildPlates();
    void BuildToppings();
    void BuildJuice();
    void TapBreadTable();
    void TapBowl();
    void TapTopping(int kind);
    void TapPlate(int plate);
    void TapGlass(int glass);
    void StartCustomersAfterHint();
    void OpenDustbin();
};
