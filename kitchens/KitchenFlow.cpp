// The kitchen skeleton's flow: customers, the per-frame checks, the level clock and end test, pause
// and resume, the failure panel.
#include "kitchens/KitchenBase.h"
#include "kitchens/KitchenShared.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/Customer.h"
#include "foundation/GameState.h"
#include "foundation/LevelManager.h"
#include "foundation/Readout.h"
#include "screens/PopupManager.h"

#include <algorithm>

using namespace engine;
using kitchenshared::kTimerKey;
using readout::Format;

namespace {

// Runs a level from the first walk-in to its end by passing a few shared counters and flags
// between the customers' actions, the per-frame check and the level clock. A customer's exit, seen
// in update, frees its place, adds to pendingSpawns and may start either a replacement or the end
// test. A level end or broken rule freezes the kitchen, and a poll then waits until IS_PAUSE is
// cleared elsewhere. ResumeThisLayer reads timeUp, customersOver and failureState to choose how
// play goes on, so these must be set before IS_PAUSE is cleared.
constexpr float kWalkInSeconds[5] = {0.0f, 2.5f, 2.0f, 1.5f, 1.0f};
const Vec2 kCustomerStart{1250.0f, 350.0f};
constexpr const char* kResumePollKey = "CheckForResume";

} // namespace

// ---- Customers ----------------------------------------------------------------------------------------

int KitchenBase::GetEmptyPlace() {
    return seats.FreePlace();
}

void KitchenBase::CallCustomer() {
    SeatCustomer(false);
}

void KitchenBase::RepeatCustomer() {
    SeatCustomer(true);
}

// One customer walks in to a free place (nobody when the four places are taken). A replacement
// always takes the order of its call number and holds the spawn lock while it walks in; a first
// call past the level's customers (an extension customer) takes a random order of the level.
void KitchenBase::SeatCustomer(bool replacement) {
    const int place = GetEmptyPlace();
    if (place == 0) return; // four customers stand already: nobody can come in
    // Counting only once a place is found keeps a refused call out of calledCount; pendingSpawns
    // stays untouched too, so an owed replacement remains owed.
    ++calledCount;
    seats.Take(place);

    Customer* customer = Customer::create(seats.NextCharacter());
    addChild(customer, 0);
    customer->setPosition(kCustomerStart);
    customer->serial = calledCount;
    // customers and exitCounted grow together and share an index, which is always serial - 1.
    // Nothing here removes an entry, so a serial stays valid after its customer has left.
    customers.push_back(customer);
    exitCounted.push_back(false);

    // A replacement gets 0 here, which rules out the random branch. For a first call on a level of
    // 10 customers, call 10 takes order 10 while call 11 draws a random one.
    const int levelCustomers = replacement ? 0 : LevelManager::GetTotalCustomers(LEVEL);
    if (calledCount > levelCustomers && levelCustomers > 0)
        customer->SetOrderCustomer(RandomGenerator::getInstance().randomInt(1, levelCustomers));
    else
        customer->SetOrderCustomer(calledCount);
    customer->place = place;

    std::vector<FiniteTimeActionPtr> walk;
    // The place number indexes the times directly, entry 0 being unused because 0 means no place.
    // Place 1 is reached in 2.5 s and place 4 in 1 s.
    walk.push_back(
        MoveTo::create(kWalkInSeconds[place], seats.placePosition[static_cast<std::size_t>(place)]));
    walk.push_back(CallFunc::create([this, customer, replacement] {
        customer->Play_Idle();
        CustomerArrived(customer, replacement);
    }));
    // The lock spaces replacements out: with the default 0.5 s, one walking to place 1 holds it
    // for 2.5 + 0.5 = 3 s. Its release then calls the next owed customer, which keeps the chain
    // going without another exit.
    if (replacement) {
        spawnLock = true;
        --pendingSpawns;
        walk.push_back(DelayTime::create(traits.spawnLockSeconds));
        walk.push_back(CallFunc::create([this] {
            spawnLock = false;
            if (pendingSpawns > 0 && calledCount < totalCustomers) RepeatCustomer();
        }));
    }
    customer->runAction(Sequence::createWithVector(std::move(walk)));
}

void KitchenBase::CustomerArrived(Customer* customer, bool replacement) {
    if (IS_HINT) {
        // The test reads the number of calls made by the time of arrival, not this customer's own
        // serial.
        if (!replacement && IsTutorialLevel() && calledCount == 1) {
            After(1.2f, [this] { ShowIndication(1); });
        } else if (replacement && level == traits.firstLevel && calledCount == 2) {
            After(1.2f, [this] { ShowIndication(traits.secondCustomerStep); });
        }
    }
    OnCustomerArrived(customer, replacement);
}

void KitchenBase::AddCustomer() {
    customersLeft = 3;
    CallCustomers(3, 1.0f, 1.0f);
}

// The waits add up between calls: three customers with the defaults come at 3, 6.5 and 10 s, and
// with 1 and 1 at 1, 3 and 5 s. Pausing the action runner also holds back the calls still to come.
void KitchenBase::CallCustomers(int count, float before, float after) {
    std::vector<FiniteTimeActionPtr> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(DelayTime::create(before));
        steps.push_back(CallFunc::create([this] { CallCustomer(); }));
        steps.push_back(DelayTime::create(after));
    }
    actionRunner->runAction(Sequence::createWithVector(std::move(steps)));
}

Customer* KitchenBase::CustomerBySerial(int serial) const {
    // Serials start at 1, so 0 and anything past the last call give null.
    if (serial < 1 || serial > static_cast<int>(customers.size())) return nullptr;
    return customers[static_cast<std::size_t>(serial - 1)];
}

// ---- Per frame ----------------------------------------------------------------------------------------

void KitchenBase::update(float) {
    for (Customer* customer : customers) {
        // The flag is consumed even when no rule is broken, so one timeout is handled once. A
        // customer who has already paid something does not count as lost.
        if (!customer->isTimedOut) continue;
        customer->isTimedOut = false;
        if (NoLostCustomer && customer->GetReceived_Coins() == 0) RaiseLostCustomer(customer);
    }

    // Indexing is required here: CountExit can seat a replacement, which appends to customers and
    // would invalidate the iterators of a range-based loop.
    for (std::size_t i = 0; i < customers.size(); ++i) {
        if (customers[i]->IsExited()) CountExit(i);
    }

    if (popupLayer != nullptr) {
        for (int i = 0; i < 3; ++i) {
            int& state = popupLayer->pauseBoosterState[static_cast<std::size_t>(i)];
            // Moving the state from 2 to 3 makes the indicator start once instead of restarting
            // every frame.
            if (state == 2) {
                state = 3;
                hud.StartBoosterIndicator(i);
            }
        }
    }
}

void KitchenBase::CountExit(std::size_t index) {
    Customer* customer = customers[index];
    customer->SetExited(false);
    // A customer may report its exit again, but only the first report may free the place and
    // change the counters.
    if (exitCounted[index]) return;
    exitCounted[index] = true;
    seats.Free(customer->place);
    ++pendingSpawns;
    --customersLeft;
    hud.customersLabel->setString(Format("%.2d", std::max(customersLeft, 0)));
    if (customersLeft == 0) {
        if (isTimed) {
            unschedule(kTimerKey);
            IS_PAUSE = true;
            CheckTargetComplete();
            // This must follow CheckTargetComplete, which on a miss stores the progress of the
            // level's type in the same field; on a timed level the coins are what remains.
            popupLayer->levelProgress = levelCoins;
        } else {
            CheckTargetComplete();
        }
    }
    // If two customers leave in one frame, the first exit calls a replacement and takes the lock,
    // so the second only raises pendingSpawns. The lock's release, or a later resume, settles that
    // debt.
    if (!spawnLock && !IS_PAUSE && calledCount < totalCustomers) RepeatCustomer();
}

void KitchenBase::Timer(float) {
    // Ticks that fall in a pause are dropped without lowering timeLeft.
    if (timeUp || IS_PAUSE) return;
    --timeLeft;
    hud.timeLabel->setString(Format("%.2d", std::max(timeLeft, 0)));
    if (timeLeft <= 0) {
        unschedule(kTimerKey);
        timeUp = true;
        IS_PAUSE = true;
        CheckTargetComplete();
        popupLayer->levelProgress = levelCoins;
    }
}

int KitchenBase::Progress() const {
    switch (levelType) {
    case LevelType::Coins:
        return levelCoins;
    case LevelType::DishesServed:
        return dishesServed;
    case LevelType::Likes:
        return likeCount;
    default:
        return 0;
    }
}

void KitchenBase::CheckTargetComplete() {
    // The latch is released only by the time and customer extensions in ResumeThisLayer. While it
    // is set, no failure panel can open either.
    if (endPending) return; // one end test at a time
    endPending = true;
    OnLevelEnd();
    const int progress = Progress();
    touchLock = true;
    // Reaching the target exactly is a win: with a target of 20, 19 is a miss and 20 completes the
    // level.
    if (progress < levelTarget) {
        popupLayer->levelProgress = progress;
        if (isTimed) {
            IS_PAUSE = true;
            PuaseThisLayer();
        }
        // The delay cannot run on actionRunner, which a pause stops. An untimed level keeps
        // playing during this second and is frozen by the callback.
        AfterUnpaused(1.0f, [this] {
            PuaseThisLayer();
            IS_PAUSE = true;
            if (timeUp) {
                popupLayer->ShowTimePopup();
            } else {
                customersOver = true;
                popupLayer->ShowCustomerPopup();
            }
        });
    } else {
        levelEnded = true;
        IS_PAUSE = true;
        PuaseThisLayer();
        AfterUnpaused(1.0f, [this] {
            PlaySound("LevelComplete.mp3");
            popupLayer->ShowLevelComplete(levelCoins);
        });
    }
}

// ---- Pause and resume ---------------------------------------------------------------------------------

void KitchenBase::PuaseThisLayer() {
    touchLock = true;
    AudioEngine::getInstance().pauseAll();
    for (Node* node : pausable) node->pause();
    actionRunner->pause();
    for (std::size_t i = 0; i < customers.size(); ++i) {
        // Customers whose exit was counted are skipped here and in ResumeThisLayer alike.
        if (!exitCounted[i]) customers[i]->PuaseCharacter();
    }
    // A missed timed level pauses twice, so the guard keeps a single poll running. Callers must
    // have IS_PAUSE set before the next poll, or the kitchen resumes at once.
    if (!resumePolling) {
        resumePolling = true;
        schedule([this](float dt) { CheckForResume(dt); }, 0.0f, kResumePollKey);
    }
}

void KitchenBase::CheckForResume(float) {
    if (IS_PAUSE) return;
    unschedule(kResumePollKey);
    resumePolling = false;
    ResumeThisLayer();
}

void KitchenBase::ResumeThisLayer() {
    AudioEngine::getInstance().resumeAll();
    for (Node* node : pausable) node->resume();
    actionRunner->resume();
    // Customers that have left stay frozen where they parked themselves.
    for (std::size_t i = 0; i < customers.size(); ++i) {
        if (!exitCounted[i]) customers[i]->ResumeCharacter();
    }
    touchLock = false;

    // At most one continuation runs per resume. Clearing endPending in the first two lets the
    // added time or customers lead to a new end test.
    if (timeUp) {
        timeLeft = 30;
        timeUp = false;
        endPending = false;
        hud.timeLabel->setString("30");
        schedule([this](float d) { Timer(d); }, 1.0f, kTimerKey);
    } else if (customersOver) {
        // calledCount is not reset, so after 10 calls the test 10 < 3 fails and the three
        // extension customers bring no replacements.
        totalCustomers = 3;
        customersOver = false;
        endPending = false;
        hud.customersLabel->setString("03");
        AddCustomer();
    } else if (failureState == 2) {
        if (NoLostCustomer) {
            // Refill the ones waiting for their order and the one that ran out; those walking in
            // start their own countdown when they arrive, those done or leaving are left alone.
            for (std::size_t i = 0; i < customers.size(); ++i) {
                Customer* customer = customers[i];
                if (exitCounted[i]) continue;
                // The lost customer is matched by serial as well, so it is refilled even if it no
                // longer counts as ordering.
                if (customer->isOrdering || customer->serial == lostCustomerSerial) {
                    customer->isOrdering = true;
                    customer->isTimedOut = false;
                    customer->CupCakeReceived();
                }
            }
            lostCustomerSerial = 0;
        }
        if (NoBurntFood) EmptyBurntStations();
        failureState = 0;
    }

    // Replacements owed while paused: nobody else would call them.
    if (!IS_HINT && !spawnLock && pendingSpawns > 0 && calledCount < totalCustomers) RepeatCustomer();
}

// ---- Failure panel ------------------------------------------------------------------------------------

void KitchenBase::RaiseLostCustomer(Customer* customer) {
    // RaiseFailurePanel makes the same test, but it is needed here first so that
    // lostCustomerSerial is not overwritten when no panel opens.
    if (failureState != 0 || endPending) return;
    lostCustomerSerial = customer->serial;
    RaiseFailurePanel(customer->getPosition() + Vec2(-80.0f, 210.0f), false,
                      "Customer loose their patient level");
}

void KitchenBase::RaiseFailurePanel(Vec2 spotlightAt, bool panelRight, const std::string& text) {
    if (failureState != 0 || endPending) return;
    IS_PAUSE = true;
    PuaseThisLayer();
    intro.spotlight->setPosition(spotlightAt);
    IntroPosition(panelRight ? 2 : 1);
    intro.introText->setString(text);
    failureState = 1;
    AfterUnpaused(3.0f, [this] {
        // The state may have moved on during the 3 s, in which case the prompt must stay hidden.
        if (failureState == 1) intro.continueLabel->setVisible(true);
    });
}
