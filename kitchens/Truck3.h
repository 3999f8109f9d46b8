#pragma once

#include "kitchens/BatchMachine.h"
#include "kitchens/KitchenBase.h"

#include <array>

namespace engine {
class ParticleSystem;
}

// The noodle kitchen (levels 61-100): a noodle line and a pasta line (a supply, up to three pans,
// up to three bowls and their toppings each), a soup maker that refills its bowls by itself and a
// custard maker started by a tap.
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

    // ---- Lines --------------------------------------------------------------------------------------
    void ProcessNoodle(int pan) { ProcessPan(Noodle, pan); }
    void ProcessPasta(int pan) { ProcessPan(PastaLine, pan); }
    void BurnNoodle(int pan) { BurnPan(Noodle, pan); }
    void BurnPasta(int pan) { BurnPan(PastaLine, pan); }
    void AfterBurnNoodle(int pan) { AfterBurnPan(Noodle, pan); }
    void AfterBurnPasta(int pan) { AfterBurnPan(PastaLine, pan); }
    void PutNdlOnBowl(int pan, int bowl) { PutOnBowl(Noodle, pan, bowl); }
    void PutPstOnBowl(int pan, int bowl) { PutOnBowl(PastaLine, pan, bowl); }
    void GiveNdlCustomer(int bowl, int serial) { GiveBowlCustomer(Noodle, bowl, serial); }
    void GivePstCustomer(int bowl, int serial) { GiveBowlCustomer(PastaLine, bowl, serial); }
    void ProcessPan(int line, int pan);
    void BurnPan(int line, int pan);
    void AfterBurnPan(int line, int pan);
    void PutOnBowl(int line, int pan, int bowl);
    void GiveBowlCustomer(int line, int bowl, int serial);

    // Toppings: the bowl a topping goes to (lowest-numbered that takes it; 0 none) and applying it.
    // The dish a bowl holding `dish` turns into under the topping; 0 when it does not take it.
    static int ToppedDish(int topping, int dish);
    int ToppingTarget(int topping) const;
    void ApplyTopping(int topping, int bowl);
    void ApplyVeg(int bowl) { ApplyTopping(Veg, bowl); }
    void ApplyCheese(int bowl) { ApplyTopping(Cheese, bowl); }
    void ApplySauce(int bowl, int sauce) { ApplyTopping(sauce == 2 ? White : Red, bowl); }
    void ApplyPastaCheese(int bowl) { ApplyTopping(PastaChs, bowl); }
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
    void GiveSoupCustomer(int bowl, int serial) { GiveMachineCustomer(soup, bowl, serial); }
    void GiveCustordCustomer(int bowl, int serial) { GiveMachineCustomer(custard, bowl, serial); }

    // Dustbin rows: false when nothing went in.
    bool ThrowBurntPan(int line, int pan);
    bool ThrowBowl(int line, int bowl);

    // ---- Hooks ------------------------------------------------------------------------------------
    void BuildStations() override;
    bool StartTutorial() override;
    void ShowIndication(int step) override;
    int LastTutorialCode() const override;
    // The kitchen's own "Indication.png" pointer.
    void ParkStepPointer() override;
    void PlaceStepPointer(engine::Vec2 at) override;
    void EmptyBurntStations() override;

    // Which line a tutorial level teaches (-1: the custard script or none).
    int TutorialLine() const;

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
    void BuildLine(int line);
    void BuildToppings();
    bool TutorialServes(int dish) const;
    void TapSupply(int line);
    void RegisterBowlTaps(BatchMachine& machine, int order, int dish, int code, void (Truck3::*tap)(int));
    taps::Result TapPan(int line, int pan);
    bool PanHit(int line, int pan, const engine::Vec2& layerPoint) const;
    void TapTopping(int topping);
    taps::Result TapBowl(int line, int bowl);
    void TapSoupBowl(int bowl);
    void TapCustardBowl(int bowl);
    void GiveMachineCustomer(BatchMachine& machine, int bowl, int serial);
    void LidBlink();
    void Hint(float delay, int step);
};
