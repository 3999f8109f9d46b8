#pragma once

// What a kitchen adds to the skeleton: its stations, its tutorials and the moments the skeleton
// tells it about. Every hook but BuildStations has a default that does nothing.
class Customer;

class KitchenHooks {
public:
    virtual ~KitchenHooks() = default;

    virtual void BuildStations() = 0;
    // Starts the level's tutorial; false when the level starts normally.
    virtual bool StartTutorial() { return false; }
    virtual void ShowIndication(int /*step*/) {}
    // The TouchCode whose tap ends tutorial mode on the level; 0 when no tap ends it.
    virtual int LastTutorialCode() const { return 0; }
    // The level 3 hint of the first kitchen: its awaited tap passes the gate again and again.
    virtual bool GateKeepsStep() const { return false; }
    // Food of a dustbin row went into the dustbin (after the NoDustbin check).
    virtual void OnDustbinUsed() {}
    virtual void EmptyBurntStations() {}
    // A tap tested before the touch lock (the first kitchen's booster-food demo); true when taken.
    virtual bool PreLockTouch() { return false; }
    virtual void OnLevelEnd() {}
    // A customer reached its place (`replacement`: called by RepeatCustomer), after the skeleton's
    // own tutorial steps for arrivals.
    virtual void OnCustomerArrived(Customer* /*customer*/, bool /*replacement*/) {}
    // A cupcake was spent on customer `serial` (the count is already lowered and the cake flying).
    virtual void OnCupcakeGiven(int /*serial*/) {}
    // An auto-serve was spent (the count is already lowered and the order served).
    virtual void OnAutoServeUsed() {}
    virtual void AfterBuild() {}
};
