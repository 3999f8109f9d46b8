#pragma once

#include "engine/Forward.h"
#include "kitchens/BatchMachine.h"
#include "kitchens/KitchenBase.h"
#include "kitchens/Truck3Builder.h"
#include "kitchens/Truck3Pans.h"
#include "kitchens/Truck3Serving.h"
#include "kitchens/Truck3Toppings.h"

#include <array>

// The noodle kitchen (levels 61-100): a noodle line and a pasta line (a supply, up to three pans,
// up to three bowls and their toppings each), a soup maker that refills its bowls by itself and a
// custard maker started by a tap. Its parts: the build (Truck3Builder), the pans (Truck3Pans), the
// toppings (Truck3Toppings) and the bowls at the counter with the machines' taps (Truck3Serving).
class Truck3 : public KitchenOf<Truck3, 3> {
public:
    const char* typeName() const override { return "Truck3"; }

    // TouchCodes of the stations.
    enum Code : int {
        NoodleSupply = 1,
        NoodlePan = 2,
        NoodleBowl = 3,
        SoupBowl = 4,
        PastaSupply = 5,
        PastaPan = 6,
        PastaBowl = 7,
        Vegetables = 8,
        RedSauce = 9,
        NoodleCheese = 10,
        CustardMaker = 11,
        CustardBowl = 12,
        WhiteSauce = 13,
        PastaCheese = 14,
    };
    // Where a station tap lands, in this order (groups of the station route; each is a loop that the
    // first station taken ends, the custard groups only once the maker stands, the line groups only
    // on an unlocked line).
    enum StationTap : int {
        CustardMakerTap,
        CustardBowlsTap,
        SoupBowlsTap,
        NoodleSupplyTap,
        NoodlePansTap,
        PastaSupplyTap,
        PastaPansTap,
        ToppingsTap,
        NoodleBowlsTap,
        PastaBowlsTap,
    };
    // Dustbin kinds.
    enum BinKind : int { BurntNoodlePan = 1, BurntPastaPan = 2, NoodleBowlBin = 3, PastaBowlBin = 4 };
    // The two cooking lines.
    enum LineKind : int { Noodle = 0, PastaLine = 1 };
    // Toppings in the order the touch handler tries them.
    enum Topping : int { Veg = 0, Cheese, Red, White, PastaChs, ToppingCount };

    struct Pan {
        engine::Sprite* node = nullptr; // tag: StationState
        engine::Sprite* waterBack = nullptr;
        engine::Sprite* food = nullptr; // also the pan's hit area
        engine::Sprite* cooked = nullptr;
        engine::Sprite* waterFront = nullptr;
        engine::ParticleSystem* steam = nullptr;
        engine::ParticleSystem* smoke = nullptr;
        StationDial dial;
        int cookSoundId = 0;
    };
    struct Bowl {
        engine::Sprite* node = nullptr; // tag: PlateState or the DishId it holds
        engine::Sprite* food = nullptr;
        float scale = 1.0f;
    };
    struct Line {
        LineKind kind = Noodle;
        bool unlocked = true;
        int panCount = 1;
        std::array<Pan, 4> pans{};   // entries 1..3
        std::array<Bowl, 4> bowls{}; // entries 1..3
        engine::Sprite* supply = nullptr;
    };
    struct ToppingStation {
        engine::Sprite* node = nullptr;
        std::vector<engine::Sprite*> pieces; // the pieces that hop when applied (or the spoon)
        bool unlocked = false;
    };

    // ---- Lines (the pans: Truck3Pans; the bowls: Truck3Serving) ------------------------------------
    void ProcessNoodle(int pan) { pans.Cook(Noodle, pan); }
    void ProcessPasta(int pan) { pans.Cook(PastaLine, pan); }
    void BurnNoodle(int pan) { pans.Burn(Noodle, pan); }
    void BurnPasta(int pan) { pans.Burn(PastaLine, pan); }
    void AfterBurnNoodle(int pan) { pans.AfterBurn(Noodle, pan); }
    void AfterBurnPasta(int pan) { pans.AfterBurn(PastaLine, pan); }
    void PutNdlOnBowl(int pan, int bowl) { pans.PutOnBowl(Noodle, pan, bowl); }
    void PutPstOnBowl(int pan, int bowl) { pans.PutOnBowl(PastaLine, pan, bowl); }
    void GiveNdlCustomer(int bowl, int serial) { serving.GiveBowl(Noodle, bowl, serial); }
    void GivePstCustomer(int bowl, int serial) { serving.GiveBowl(PastaLine, bowl, serial); }

    // Toppings (Truck3Toppings): the bowl a topping goes to (lowest-numbered that takes it; 0 none)
    // and applying it. The dish a bowl holding `dish` turns into under the topping; 0 when it does
    // not take it.
    static int ToppedDish(int topping, int dish) { return Truck3Toppings::ToppedDish(topping, dish); }
    int ToppingTarget(int topping) const { return toppingStations.Target(topping); }
    void ApplyVeg(int bowl) { toppingStations.Apply(Veg, bowl); }
    void ApplyCheese(int bowl) { toppingStations.Apply(Cheese, bowl); }
    void ApplySauce(int bowl, int sauce) { toppingStations.Apply(sauce == 2 ? White : Red, bowl); }
    void ApplyPastaCheese(int bowl) { toppingStations.Apply(PastaChs, bowl); }
    int CheckVegApply() const { return ToppingTarget(Veg); }
    int CheckCheeseApply() const { return ToppingTarget(Cheese); }
    int CheckSauseApply() const { return ToppingTarget(Red); }
    int CheckChsPastaBowl() const { return ToppingTarget(PastaChs); }

    int CheckEmptyPan(int line) const;
    int CheckEmptyBowl(int line) const;
    int CheckEmptyNoodle() const { return CheckEmptyPan(Noodle); }
    int CheckEmptyPasta() const { return CheckEmptyPan(PastaLine); }
    int CheckEmptyNdlBowl() const { return CheckEmptyBowl(Noodle); }
    int CheckEmptyPstBowl() const { return CheckEmptyBowl(PastaLine); }
    float GetNdlMakingTime() const;
    float GetPstMakingTime() const;
    float GetSoupMakingTime() const;
    float GetCstMakingTime() const;
    // The bowl food image of a DishId of the lines ("" for others).
    static const char* BowlFoodImage(int dish);

    // ---- Machines ----------------------------------------------------------------------------------
    void SoupMaking();
    void CustordMaking();
    void FillSoupBowl() { soup.Fill(); }
    void FillCustordBowl() { custard.Fill(); }
    bool IsSoupBowlEmpty() const { return soup.HasEmptyContainer(); }
    bool IsCustBowlEmpty() const { return custard.HasEmptyContainer(); }
    void GiveSoupCustomer(int bowl, int serial) { serving.GiveMachineBowl(soup, bowl, serial); }
    void GiveCustordCustomer(int bowl, int serial) { serving.GiveMachineBowl(custard, bowl, serial); }

    // ---- Hooks ------------------------------------------------------------------------------------
    void BuildStations() override { build.Build(); }
    bool StartTutorial() override;
    void ShowIndication(int step) override;
    int LastTutorialCode() const override;
    // The kitchen's own "Indication.png" pointer.
    void ParkStepPointer() override;
    void PlaceStepPointer(engine::Vec2 at) override;
    void EmptyBurntStations() override { pans.EmptyBurnt(); }

    // ---- State ------------------------------------------------------------------------------------
    std::array<Line, 2> lines{};
    int bowlCount = 1;
    BatchMachine soup;
    BatchMachine custard;
    std::array<ToppingStation, ToppingCount> toppings{};
    bool custardUnlocked = false;
    engine::Sprite* dustbinLid = nullptr;
    engine::Sprite* noSpaceSign = nullptr;
    engine::Sprite* blockSign = nullptr;
    engine::Sprite* hintPointer = nullptr;

    static constexpr engine::Vec2 kDustbinTarget{1110.0f, 85.0f};

private:
    friend class Truck3Builder;
    friend class Truck3Pans;
    friend class Truck3Serving;
    friend class Truck3Toppings;

    // The dustbin's lid blinks open as food lands in it.
    void LidBlink();
    // The tutorial step `step` after `delay` seconds on the action runner.
    void Hint(float delay, int step);

    Truck3Builder build{*this};
    Truck3Pans pans{*this};
    Truck3Toppings toppingStations{*this};
    Truck3Serving serving{*this};
};
