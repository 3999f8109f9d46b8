/*
 * Builds a customer as nested nodes (skeleton, bubble, patience bar, dish icons) and drives it
 * with timed actions and scheduled checks on those nodes. In a kitchen, Play_Idle leads to
 * DoOrder, whose pop starts the countdown; a dish then refills the bar or completes the order, and
 * an empty bar loses it, with both endings going through DoExit. A versus round uses the same
 * nodes without a countdown and parks the customer once it is served. orderClosed_ ties the paths
 * together: callbacks queued before the order ended test it before they act.
 */
#include "foundation/Customer.h"

#include "engine/core/Action.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Order.h"
#include "foundation/Sfx.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kTrack = 1;

// Action tags on the customer's nodes.
constexpr int kTagPop = 1061;     // orderBubble: the order pop that ends in the countdown
constexpr int kTagTimeout = 1062; // patienceBar: the wait that times the customer out
constexpr int kTagDrain = 1063;   // patienceBar: the bar running to 0
constexpr int kTagRefill = 1064;  // patienceBar: the cupcake refill

const char* const kCheckKey = "CheckPercentage";
const char* const kRandomKey = "PlayRandom";

const char* const kBarNormal = "Cmn_CustomerProFrt1.png";
const char* const kBarLow = "Cmn_CustomerProFrt2.png";
const char* const kBarCritical = "Cmn_CustomerProFrt3.png";

constexpr float kPlaceX[CustomerPlace::Count] = {132.0f, 372.0f, 652.0f, 892.0f};
constexpr float kPlaceXWide[CustomerPlace::Count] = {192.0f, 402.0f, 622.0f, 832.0f};
// Keeps the walking speed roughly even: from x 132 to -300 is 432 units in 1 s, from 892 it is
// 1192 units in 2.5 s, about 477 per second.
constexpr float kExitWalkSeconds[CustomerPlace::Count] = {1.0f, 1.5f, 2.0f, 2.5f};

// Kitchen icon spots in the bubble: one dish in the middle, two stacked.
const Vec2 kIconSingle{85.0f, 120.0f};
const Vec2 kIconUpper{85.0f, 170.0f};
const Vec2 kIconLower{85.0f, 70.0f};
// Versus icon spots.
const Vec2 kVersusSingle{75.0f, 125.0f};
const Vec2 kVersusUpper{75.0f, 180.0f};
const Vec2 kVersusLower{75.0f, 70.0f};

// Places count from 1, the tables from 0. A place out of range is pulled to the nearest end, so 0
// gives the same entry as 1 and no table is read out of bounds.
int PlaceIndex(int place) {
    return std::clamp(place, 1, CustomerPlace::Count) - 1;
}

std::string Numbered(const char* base, int lo, int hi) {
    return base + std::to_string(RandomGenerator::getInstance().randomInt(lo, hi));
}

// CheckPercentage comes through here at each check, so the texture is set only when the image
// really changes.
void SetBarImage(ProgressTimer* bar, const char* image) {
    if (bar->getImageName() != image) bar->setTexture(image);
}

} // namespace

// ---- CustomerPlace ---------------------------------------------------------------------------------

Vec2 CustomerPlace::Position(int place) {
    const int i = PlaceIndex(place);
    return {iPhone5 ? kPlaceXWide[i] : kPlaceX[i], Y};
}

float CustomerPlace::ExitWalkSeconds(int place) {
    return kExitWalkSeconds[PlaceIndex(place)];
}

// ---- Build -----------------------------------------------------------------------------------------

Customer* Customer::create(const std::string& name) {
    auto* customer = make<Customer>();
    if (!customer->LoadCustomer(name)) return nullptr;
    return customer;
}

// The bar's back and the dish icons hang on the bubble, so scaling the bubble to 0 takes them with
// it. Without a skeleton nothing else is built and create returns null, which its callers must
// expect.
bool Customer::LoadCustomer(const std::string& name) {
    skeleton =
        Gen.GetSpineAnimation(this, iPhone5 ? 0.7f : 0.8f, name.c_str(), Vec2(0.0f, 0.0f), "Walk_normal");
    if (skeleton == nullptr) return false;

    orderBubble = Gen.GetSprite(skeleton, 0.0f, "Customer_Pop.png", Vec2(-30.0f, 240.0f));
    // Scaling works around the anchor, so the bubble grows from and shrinks to a point near its
    // lower right corner.
    orderBubble->setAnchorPoint(Vec2(0.95f, 0.2f));

    patienceBack = Gen.GetSprite(orderBubble, 1.0f, "CustomerProBck.png", Vec2(18.0f, 120.0f));
    patienceBar = Gen.GetVerticalProgress(patienceBack, 1.0f, kBarNormal, Gen.GetCenter(patienceBack), 1);
    patienceBar->setPercentage(100.0f);

    typeIcon = Gen.GetSprite(patienceBack, 1.0f, "CMN_PlayPop_TIcon4.png", Gen.GetCenter(patienceBack));
    // The marker is built at every level and merely hidden outside Likes levels, so
    // CheckPercentage can animate it without a null test.
    typeIcon->setVisible(LevelManager::GetLevelType(LEVEL) == LevelType::Likes);
    return true;
}

// Mind the two ways of counting: dishIcon is indexed by slot (1 or 2), orderDishes and dishServed
// by slot - 1. The pointers are nulled after removal because later code takes a non-null icon as
// one still in the bubble.
void Customer::ClearDishIcons() {
    for (auto& icon : dishIcon) {
        if (icon != nullptr) icon->removeFromParent();
        icon = nullptr;
    }
    orderDishes = {0, 0};
    dishServed = {false, false};
}

void Customer::MakeDishIcon(int slot, const std::string& image, const Vec2& position) {
    dishIcon[slot] = Gen.GetSprite(orderBubble, 1.0f, image, position);
}

// setAnimation replaces what the track is playing and addAnimation queues the loop behind it, so
// both must name the same track.
void Customer::PlayThenLoop(const std::string& once, const std::string& loop) {
    skeleton->setAnimation(kTrack, once, false);
    skeleton->addAnimation(kTrack, loop, true);
}

// ---- Kitchen ---------------------------------------------------------------------------------------

void Customer::SetOrderCustomer(int ordinal) {
    ClearDishIcons();
    dishCount = Order::GetOrder(ordinal);
    // Only the one- and two-dish orders the kitchens use show icons; any other count shows none.
    if (dishCount == 1) {
        orderDishes[0] = C_Food_Item[1];
        MakeDishIcon(1, Order::GetOrderImage(orderDishes[0]), kIconSingle);
    } else if (dishCount == 2) {
        orderDishes = {C_Food_Item[1], C_Food_Item[2]};
        MakeDishIcon(1, Order::GetOrderImage(orderDishes[0]), kIconUpper);
        MakeDishIcon(2, Order::GetOrderImage(orderDishes[1]), kIconLower);
    }
}

void Customer::Play_Idle() {
    if (getParent() != nullptr) getParent()->reorderChild(this, 1);
    AnimationStart();
    runAction(DelayedCall::create(1.0f, [this] { DoOrder(); }));
}

// The key lets the sad and angry moods, and the end of the order, switch the happy moves off.
// Nothing but this method schedules them, so a refill of the bar does not bring them back.
void Customer::AnimationStart() {
    PlayThenLoop(Numbered("Starting_", 1, 3), "Idle_eb_normal");
    schedule([this](float dt) { PlayRandom(dt); }, 4.0f, kRandomKey);
}

void Customer::PlayRandom(float) {
    PlayThenLoop(Numbered("Happy_", 1, 5), "Idle_eb_normal");
}

// Also runs between two dishes, when the bubble is already at full size: the pop then shows no
// growth but still holds the countdown back for 0.5 s. The previous pop is stopped first so that
// two never end in two countdowns.
void Customer::DoOrder() {
    StopPendingPop();
    auto pop = Sequence::create(CallFunc::create([] { sfx::Play("OrderPopup.mp3"); }),
                                EaseBounceOut::create(ScaleTo::create(0.5f, 1.0f)), CallFunc::create([this] {
                                    // A pop still pending when the order was completed (two dishes
                                    // in quick succession) or lost must not reopen it.
                                    if (orderClosed_) return;
                                    isOrdering = true;
                                    StartCountdown();
                                }));
    pop->setTag(kTagPop);
    orderBubble->runAction(pop);
}

// Expects a full bar, since the drain runs from the current percentage to 0 over the whole
// patience time.
void Customer::StartCountdown() {
    const float patience = LevelManager::GetCustomerSpeed(LEVEL);
    // Only one countdown at a time, whoever started the previous one.
    patienceBar->stopAllActionsByTag(kTagTimeout);
    patienceBar->stopAllActionsByTag(kTagDrain);
    schedule([this](float dt) { CheckPercentage(dt); }, kCheckKey);

    // The order stops being open half a second before the bar is empty: with a patience of 20 s
    // the flags change at 19.5 s and OrderLose runs at 20 s.
    auto timeout = DelayedCall::create(patience - 0.5f, [this] {
        isTimedOut = true;
        isOrdering = false;
    });
    timeout->setTag(kTagTimeout);
    patienceBar->runAction(timeout);

    auto drain =
        Sequence::create(ProgressTo::create(patience, 0.0f), CallFunc::create([this] { OrderLose(); }));
    drain->setTag(kTagDrain);
    patienceBar->runAction(drain);
}

// Stops everything on the bar, a cupcake refill included, so a refill cut short here never reaches
// its StartCountdown.
void Customer::StopCountdown() {
    patienceBar->stopAllActions();
    unschedule(kCheckKey);
}

void Customer::StopPendingPop() {
    orderBubble->stopAllActionsByTag(kTagPop);
}

void Customer::CheckPercentage(float) {
    // Truncation makes the equality tests below work: 30.99 down to 30.0 all count as 30. With a
    // patience of 20 s the bar loses 5 percent per second, so that value lasts 0.2 s, over several
    // frames, and the mood lock keeps the repeats out.
    lastPercent = static_cast<int>(patienceBar->getPercentage());
    if (lastPercent == 10) {
        AnimationAngry();
    } else if (lastPercent == 30) {
        AnimationSad();
    }

    if (lastPercent >= 50) {
        SetBarImage(patienceBar, kBarNormal);
        return;
    }
    // Happens once per customer: neither kind of refill clears the flag. The two shakes take 2 x
    // 0.4 s, the same 0.8 s as the growth.
    if (!typeIconSpent) {
        // The like is lost: the marker shakes twice and disappears while growing.
        typeIconSpent = true;
        auto shake = Sequence::create(RotateTo::create(0.1f, -8.0f), RotateTo::create(0.2f, 8.0f),
                                      RotateTo::create(0.1f, 0.0f));
        typeIcon->runAction(Spawn::create(Sequence::create(Repeat::create(shake, 2), Hide::create()),
                                          ScaleTo::create(0.8f, 1.2f)));
    }
    // Bands below 50: 40 to 49 keeps the normal image, 20 to 39 is low, 19 and less is critical.
    SetBarImage(patienceBar, lastPercent <= 19 ? kBarCritical : lastPercent <= 39 ? kBarLow : kBarNormal);
}

void Customer::AnimationSad() {
    // The skeleton's only action is this 1-s mood lock, so a check in the next frames finds it busy.
    if (skeleton->getNumberOfRunningActions() > 0) return;
    unschedule(kRandomKey);
    skeleton->runAction(
        Sequence::create(CallFunc::create([this] { PlayThenLoop(Numbered("Sad_", 1, 4), "Idle_eb_sad"); }),
                         DelayTime::create(1.0f), CallFunc::create([this] { skeleton->stopAllActions(); })));
}

// Shares the lock with AnimationSad, so an angry mood due while the sad one still holds it is
// skipped.
void Customer::AnimationAngry() {
    if (skeleton->getNumberOfRunningActions() > 0) return;
    unschedule(kRandomKey);
    skeleton->runAction(
        Sequence::create(CallFunc::create([this] { PlayThenLoop(Numbered("Angry_", 1, 5), "Idle_eb_sad"); }),
                         DelayTime::create(1.0f), CallFunc::create([this] { skeleton->stopAllActions(); })));
}

// Claims the first open slot with this dish, at once and not when the icon has shrunk, so an order
// of the same dish twice uses slot 1, then slot 2, and a third call does nothing. The count and
// the countdown are left to RecevieOrder.
void Customer::SendOrder(int dishId) {
    int slot = 0;
    for (int k = 1; k <= 2 && slot == 0; ++k) {
        if (orderDishes[k - 1] == dishId && !dishServed[k - 1]) slot = k;
    }
    if (slot == 0) return;
    dishServed[slot - 1] = true;
    if (Sprite* icon = dishIcon[slot]) {
        icon->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.2f, 1.15f),
                                         EaseBackIn::create(ScaleTo::create(0.28f, 0.0f))));
    }
}

// Counts up towards dishCount. With two dishes the first makes it 1, which refills the bar; the
// second makes it 2, which closes the order and calls CompleteOrder 0.5 s later.
void Customer::RecevieOrder(int dishId) {
    receivedCount += 1;
    sfx::Play("T2_ReceiveFood.mp3");

    const int slot = dishId == orderDishes[0] ? 1 : dishId == orderDishes[1] ? 2 : 0;
    StopCountdown();

    // The remaining icon slides to the middle. On the second dish the other icon has already been
    // served, so its move no longer matters.
    if (dishCount == 2 && slot != 0) {
        if (Sprite* other = dishIcon[slot == 1 ? 2 : 1]) {
            other->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.15f, kIconSingle)));
        }
    }

    if (orderClosed_) return;
    if (receivedCount < dishCount) {
        RefillProgress();
        return;
    }
    // The order is complete from this moment: a pop still pending from the previous dish stays
    // inert, and no countdown restarts.
    orderClosed_ = true;
    unschedule(kRandomKey);
    runAction(DelayedCall::create(0.5f, [this] { CompleteOrder(); }));
}

// The countdown starts again through DoOrder, so the bar stands at 100 until the pop has run.
void Customer::RefillProgress() {
    SetBarImage(patienceBar, kBarNormal);
    patienceBar->setPercentage(100.0f);
    DoOrder();
}

// The bubble waits 0.5 s, shrinks for 0.3 s and waits 1 s more; with the 0.5 s before this call,
// the customer walks off 2.3 s after the last dish.
void Customer::CompleteOrder() {
    AnimationComplete();
    isOrdering = false;
    StopCountdown();
    // A pop still running would scale the bubble up while the next action scales it down.
    StopPendingPop();
    orderBubble->runAction(Sequence::create(DelayTime::create(0.5f),
                                            EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                            DelayTime::create(1.0f), CallFunc::create([this] { DoExit(); })));
}

void Customer::AnimationComplete() {
    PlayThenLoop(Numbered("Done_", 1, 2), "Idle_eb_happy");
}

void Customer::OrderLose() {
    // Closed before the bubble shrinks, so a dish or cupcake that lands during that half second
    // cannot start a new countdown.
    orderClosed_ = true;
    isOrdering = false;
    StopCountdown();
    StopPendingPop();
    orderBubble->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)),
                                            CallFunc::create([this] { DoExit(); })));
}

void Customer::DoExit() {
    // Play_Idle raised the customer to z 1; back at 0 it passes behind those still waiting.
    if (getParent() != nullptr) getParent()->reorderChild(this, 0);
    // Nothing interrupts the walk-off.
    unschedule(kRandomKey);
    skeleton->setTimeScale(1.5f);
    skeleton->setAnimation(kTrack, "Walk_normal", true);
    runAction(
        Sequence::create(MoveTo::create(CustomerPlace::ExitWalkSeconds(place), Vec2(-300.0f, getPositionY())),
                         CallFunc::create([this] {
                             exited = true;
                             PauseNodes();
                         })));
}

void Customer::CupCakeReceived() {
    // A refill that lands after the order was completed or lost would start a countdown on a
    // customer that is already leaving.
    if (orderClosed_) return;
    // The drain must go before the refill, or both would move the same bar. With the check off as
    // well, a bar rising through 10 or 30 cannot set off a mood.
    StopCountdown();
    SetBarImage(patienceBar, kBarNormal);
    auto refill =
        Sequence::create(ProgressTo::create(0.1f, 100.0f), CallFunc::create([this] { StartCountdown(); }));
    refill->setTag(kTagRefill);
    patienceBar->runAction(refill);
}

// Leaves the bar standing at 35 until something calls StartCountdown. The image is set by hand
// because the check that picks it has just been unscheduled.
void Customer::SetCustLowProgress() {
    StopCountdown();
    patienceBar->setPercentage(35.0f);
    SetBarImage(patienceBar, kBarLow);
}

// The actions are spread over several nodes (the walk on the customer, the mood lock on the
// skeleton, the pop on the bubble, the countdown on the bar), so each is paused by itself.
// ResumeNodes must keep the same list.
void Customer::PauseNodes() {
    pause();
    skeleton->pause();
    orderBubble->pause();
    patienceBack->pause();
    patienceBar->pause();
    for (Sprite* icon : dishIcon) {
        if (icon != nullptr) icon->pause();
    }
}

void Customer::ResumeNodes() {
    resume();
    skeleton->resume();
    orderBubble->resume();
    patienceBack->resume();
    patienceBar->resume();
    for (Sprite* icon : dishIcon) {
        if (icon != nullptr) icon->resume();
    }
}

void Customer::PuaseCharacter() {
    PauseNodes();
}

void Customer::ResumeCharacter() {
    ResumeNodes();
}

// ---- Versus round ----------------------------------------------------------------------------------

void Customer::Play_MltIdle() {
    if (getParent() != nullptr) getParent()->reorderChild(this, 1);
    AnimationStart();
    // Hides the bar and the type marker with it, as both are its children; no countdown runs in
    // this round.
    patienceBack->setVisible(false);
    auto pop = Sequence::create(CallFunc::create([] { sfx::Play("OrderPopup.mp3"); }),
                                EaseBounceOut::create(ScaleTo::create(0.5f, 1.0f)), CallFunc::create([this] {
                                    if (!orderClosed_) isOrdering = true;
                                }));
    pop->setTag(kTagPop);
    orderBubble->runAction(pop);
}

void Customer::Set_MltOrder(int d1, int d2) {
    ClearDishIcons();
    orderClosed_ = false;
    // Here receivedCount holds the dishes still to come and counts down, the reverse of the
    // kitchen. A d2 of 0 means a single dish.
    dishCount = receivedCount = d2 != 0 ? 2 : 1;
    orderDishes[0] = d1;
    if (dishCount == 2) {
        orderDishes[1] = d2;
        MakeDishIcon(1, "MltPopFood" + std::to_string(d1) + ".png", kVersusUpper);
        MakeDishIcon(2, "MltPopFood" + std::to_string(d2) + ".png", kVersusLower);
    } else {
        MakeDishIcon(1, "MltPopFood" + std::to_string(d1) + ".png", kVersusSingle);
    }
}

// Returns the slot the dish filled, or 0. For an order of 4 and 7, sending 7 returns 2 and leaves
// one dish to come, sending 7 again returns 0, and sending 4 returns 1 and closes the order.
int Customer::Send_MltOrder(int dish) {
    int slot = 0;
    if (orderDishes[0] == dish && !dishServed[0]) {
        slot = 1;
    } else if (dishCount == 2 && orderDishes[1] == dish && !dishServed[1]) {
        slot = 2;
    }
    // A dish that fills no open slot changes nothing.
    if (slot == 0 || receivedCount <= 0) return 0;

    dishServed[slot - 1] = true;
    if (Sprite* icon = dishIcon[slot]) icon->runAction(EaseBackIn::create(ScaleTo::create(0.25f, 0.0f)));
    if (dishCount == 2) {
        if (Sprite* other = dishIcon[slot == 1 ? 2 : 1]) {
            other->runAction(Sequence::create(DelayTime::create(0.25f), MoveTo::create(0.1f, kVersusSingle)));
        }
    }

    receivedCount -= 1;
    if (receivedCount == 0) {
        orderClosed_ = true;
        isOrdering = false;
        AnimationComplete();
        // The customer does not walk off: 1.3 s after the last dish it jumps to ParkPosition, and
        // Set_MltOrder can open a new order on it.
        orderBubble->runAction(Sequence::create(DelayTime::create(0.5f),
                                                EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                                DelayTime::create(0.5f), CallFunc::create([this] {
                                                    setPosition(ParkPosition);
                                                    versusState = 1;
                                                })));
    }
    return slot;
}
