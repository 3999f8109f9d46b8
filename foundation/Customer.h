#pragma once

#include "engine/Forward.h"
#include "engine/core/Node.h"
#include "engine/core/Types.h"

#include <array>
#include <string>

// The four spots where customers stand in a kitchen and in the versus round, numbered 1..4.
struct CustomerPlace {
    static constexpr int Count = 4;
    static constexpr float Y = 350.0f;

    // Where a customer of the place stands (x 132, 372, 652, 892; 192, 402, 622, 832 in the wide
    // layout of iPhone5). A place outside 1..4 answers the nearest one.
    static engine::Vec2 Position(int place);
    // Seconds of the exit walk from the place to the left edge: 1.0, 1.5, 2.0, 2.5.
    static float ExitWalkSeconds(int place);
};

// The animated customer of every kitchen and of the versus round: a skeleton character with an
// order bubble that shows one or two dish icons and a vertical patience bar.
//
// Kitchen life: the owner moves it in and calls Play_Idle on arrival; after 1 s the bubble pops
// (0.5 s) and the patience bar drains over the level's patience seconds. At 30 % the customer turns
// sad, at 10 % angry; 0.5 s before the bar is empty it is timed out and stops ordering, and at empty
// it gives up. Each dish that lands either refills the bar (order not complete yet) or completes the
// order. Either way it walks off to the left and then reports exited.
//
// Versus life: Set_MltOrder, Play_MltIdle, then Send_MltOrder per delivered dish; no patience.
// Once served it parks itself out of sight and sets versusState to 1.
//
// Timing is done with actions on the customer's own nodes, one per-frame patience check and one
// 4-s idle animation interval, so pausing the nodes (PuaseCharacter) freezes the whole customer.
class Customer : public engine::Node {
public:
    // A new auto-released customer with the skeleton "<name>.json" / "<name>.atlas", walking.
    static Customer* create(const std::string& name);

    Customer() = default;
    ~Customer() override = default;
    const char* typeName() const override { return "Customer"; }

    // ---- Kitchen ----------------------------------------------------------------------------------
    // Reads the order of the level's customer `ordinal` and shows its one or two dish icons.
    void SetOrderCustomer(int ordinal);
    // The customer reached its place: idle animations, then the order pops after 1 s.
    void Play_Idle();
    // A dish leaves the kitchen toward this customer: marks the first matching unserved slot and
    // shrinks its icon. A dish that fills no unserved slot does nothing.
    void SendOrder(int dishId);
    // The dish sent earlier has landed: refill and order again, or complete the order.
    void RecevieOrder(int dishId);
    bool IsOrderCompleted() const { return receivedCount == dishCount; }
    // Cupcake booster or second chance: the bar refills in 0.1 s and a full countdown starts again.
    // Neither isOrdering nor isTimedOut changes; the kitchen sets them where it needs to.
    void CupCakeReceived();
    // Tutorial freeze: the bar stands at 35 % and nothing counts down.
    void SetCustLowProgress();
    // Freezes / continues every timeline of the customer (walk, pop, countdown, checks).
    void PuaseCharacter();
    void ResumeCharacter();
    void AddReceived_Coins(int n) { receivedCoins += n; }
    int GetReceived_Coins() const { return receivedCoins; }
    bool IsExited() const { return exited; }
    void SetExited(bool value) { exited = value; }

    // ---- Versus round ---------------------------------------------------------------------------
    // The customer reached its place: idle animations and the bubble pops, no patience.
    void Play_MltIdle();
    // A versus order of table dishes 1..10; d2 == 0 means a one-dish order.
    void Set_MltOrder(int d1, int d2);
    // Delivers a table dish the customer still waits for; returns the order slot it filled (1 or
    // 2), whose icon the caller aims its flying dish at.
    int Send_MltOrder(int dish);

    // ---- Nodes ------------------------------------------------------------------------------------
    engine::SkeletonNode* skeleton = nullptr; // the character; every animation on track 1
    engine::Sprite* orderBubble = nullptr;    // child of skeleton; scale 0 until the order pops
    // Dish icons of order slots 1 and 2, children of orderBubble; entry 0 is never used. Null for
    // a slot the order does not have.
    std::array<engine::Sprite*, 3> dishIcon{};
    engine::Sprite* typeIcon = nullptr;           // like marker, shown on likes levels only
    engine::Sprite* patienceBack = nullptr;       // child of orderBubble
    engine::ProgressTimer* patienceBar = nullptr; // fills from the bottom, child of patienceBack

    // ---- State read and written by the owners -----------------------------------------------------
    bool isTimedOut = false; // set 0.5 s before the bar is empty; the kitchen reads and clears it
    bool exited = false;     // the exit walk has ended; the owner clears it once counted
    int place = 0;           // CustomerPlace 1..4, set by the owner
    int lastPercent = 0;     // patience in percent, truncated, refreshed every frame of the check
    int serial = 0;          // the owner's number for this customer
    // Order slots 1 and 2 at index 0 and 1: DishIds (versus: table dishes 1..10) and whether the
    // slot was handed over.
    std::array<int, 2> orderDishes{};
    std::array<bool, 2> dishServed{};
    int dishCount = 0;          // dishes in the order
    int receivedCount = 0;      // kitchen: dishes received so far; versus: dishes still missing
    bool isOrdering = false;    // the bubble is up and the customer accepts dishes
    bool typeIconSpent = false; // the like marker is used up
    int receivedCoins = 0;      // coins this customer has paid
    int versusState = 0;        // versus: 0 active, 1 served and parked, 2 counted by the round

protected:
    // Steps of the timelines.
    bool LoadCustomer(const std::string& name);
    void AnimationStart();
    void PlayRandom(float dt);
    void DoOrder();
    void CheckPercentage(float dt);
    void AnimationSad();
    void AnimationAngry();
    void RefillProgress();
    void OrderLose();
    void CompleteOrder();
    void AnimationComplete();
    void DoExit();

private:
    // Starts the patience check and the two countdown actions on the bar.
    void StartCountdown();
    // Stops the countdown actions, a refill in progress and the patience check.
    void StopCountdown();
    // Stops an order pop that has not ended yet.
    void StopPendingPop();
    void ClearDishIcons();
    void MakeDishIcon(int slot, const std::string& image, const engine::Vec2& position);
    // Plays a one-time animation on track 1, then the looped one.
    void PlayThenLoop(const std::string& once, const std::string& loop);
    void PauseNodes();
    void ResumeNodes();

    // The order was completed (its last dish landed) or lost: nothing reopens it.
    bool orderClosed_ = false;
};
