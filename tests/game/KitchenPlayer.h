#pragma once

// What the scripted players of the three kitchens share: the play loop until a level-end popup,
// the per-decision order (a failure panel's "Tap to continue", the touch lock, the tutorial's
// awaited tap, then the kitchen's own play), the re-tap guard and the result.

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Customer.h"
#include "foundation/GameState.h"
#include "screens/PopupManager.h"
#include "tests/game/KitchenHarness.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kitchentest {

enum class Outcome { Running, Won, TimeExtension, CustomerExtension, SecondChance, Stuck };

struct PlayResult {
    Outcome outcome = Outcome::Running;
    int coins = 0;    // the kitchen's coins earned
    int progress = 0; // progress toward the target
    int target = 0;
    double seconds = 0.0; // virtual time played
    int taps = 0;
};

inline const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Running:
        return "running";
    case Outcome::Won:
        return "won";
    case Outcome::TimeExtension:
        return "lost (time)";
    case Outcome::CustomerExtension:
        return "lost (customers)";
    case Outcome::SecondChance:
        return "lost (extra rule)";
    case Outcome::Stuck:
        return "stuck";
    }
    return "?";
}

// The outcome a popup type ends play with (Running for none that ends it).
inline Outcome OutcomeOf(PopupType type) {
    switch (type) {
    case PopupType::LevelComplete:
        return Outcome::Won;
    case PopupType::TimeExtension:
        return Outcome::TimeExtension;
    case PopupType::CustomerExtension:
        return Outcome::CustomerExtension;
    case PopupType::SecondChance:
        return Outcome::SecondChance;
    default:
        return Outcome::Running;
    }
}

// Whether customer `index` still takes dishes or soon will (walking in, or about to show its order).
inline bool StillWants(const KitchenBase& k, std::size_t index) {
    const Customer* c = k.customers[index];
    if (k.exitCounted[index] || c->IsOrderCompleted()) return false;
    if (c->isOrdering) return true;
    const float placeX = k.seats.placePosition[static_cast<std::size_t>(std::clamp(c->place, 1, 4))].x;
    return c->receivedCount == 0 && c->getPositionX() >= placeX - 0.5f && c->orderBubble != nullptr &&
           c->orderBubble->getScale() < 0.01f;
}

// The unserved dishes (of the first two) of every customer that still wants, in customer order.
inline std::vector<int> WantedDishes(const KitchenBase& k) {
    std::vector<int> dishes;
    for (std::size_t i = 0; i < k.customers.size(); ++i) {
        if (!StillWants(k, i)) continue;
        const Customer* c = k.customers[i];
        for (int s = 0; s < std::min(c->dishCount, 2); ++s) {
            if (!c->dishServed[static_cast<std::size_t>(s)])
                dishes.push_back(c->orderDishes[static_cast<std::size_t>(s)]);
        }
    }
    return dishes;
}

// Whether `dish` is a step of the chain (see `chainOf`) of any of the wanted dishes.
template <typename ChainOf> bool AnyChainHas(const std::vector<int>& wanted, int dish, ChainOf chainOf) {
    for (int want : wanted) {
        const std::vector<int> chain = chainOf(want);
        if (std::find(chain.begin(), chain.end(), dish) != chain.end()) return true;
    }
    return false;
}

// A dish that one topping takes one step further along its chain.
struct Advance {
    int from;
    int to;
};

// Takes the most advanced step of `chain` that stands in `supply` (counts per dish); when it is not
// the last step, the topping still owed is added to `advances`. False when no step stands.
inline bool TakeFromSupply(std::map<int, int>& supply, const std::vector<int>& chain,
                           std::vector<Advance>& advances) {
    for (std::size_t j = chain.size(); j-- > 0;) {
        auto it = supply.find(chain[j]);
        if (it == supply.end() || it->second == 0) continue;
        --it->second;
        if (j + 1 < chain.size()) advances.push_back({chain[j], chain[j + 1]});
        return true;
    }
    return false;
}

// A player of kitchen K that reads what a player sees and taps the world centre of what it means.
template <typename K> class KitchenPlayer {
public:
    explicit KitchenPlayer(KitchenSession& session) : session_(session) {}
    virtual ~KitchenPlayer() = default;

    // Plays until the level ends one way or the other (or the time budget runs out).
    PlayResult Play(double budgetSeconds = 900.0) {
        PlayResult result;
        engine::testkit::Driver& d = session_.driver();
        const double start = d.now();
        while (d.now() - start < budgetSeconds) {
            K* k = session_.kitchen<K>();
            if (k == nullptr) {
                result.outcome = Outcome::Stuck;
                break;
            }
            result.coins = k->levelCoins;
            result.progress = k->Progress();
            result.target = k->levelTarget;
            result.outcome = OutcomeOf(k->popupLayer->popupType);
            if (result.outcome != Outcome::Running) break;
            Step();
            d.advanceFrames(5);
        }
        if (result.outcome == Outcome::Running) result.outcome = Outcome::Stuck;
        result.seconds = d.now() - start;
        result.taps = taps_;
        return result;
    }

    // One decision (every 0.1 s while playing): at most one tap (a double tap for the dustbin).
    void Step() {
        K* k = session_.kitchen<K>();
        if (k == nullptr) return;
        // 11: the first kitchen's burnt-food hint, always tapped through.
        if (k->failureState == 1 || k->failureState == 11) {
            if (k->intro.continueLabel->isVisible() && (continueFailures || k->failureState == 11)) {
                ++taps_;
                session_.driver().tap(engine::Vec2(512.0f, 600.0f));
            }
            return;
        }
        if (k->touchLock) return;
        if (IS_HINT) {
            TutorialStep(*k);
            return;
        }
        PlayStep(*k);
    }

    // In tutorial mode: taps the station the current step asks for; false when there is none.
    virtual bool TutorialStep(K& k) = 0;

    // Taps through a failure panel's "Tap to continue".
    bool continueFailures = true;

protected:
    // One decision outside tutorial mode.
    virtual void PlayStep(K& k) = 0;

    // Taps the node unless the same key was tapped less than 0.4 s ago; false when it did not tap.
    bool TapOnce(const engine::Node* node, const std::string& key) {
        if (node == nullptr) return false;
        const double now = session_.driver().now();
        auto it = lastTap_.find(key);
        if (it != lastTap_.end() && now - it->second < kRetapSeconds) return false;
        lastTap_[key] = now;
        ++taps_;
        TapNode(session_.driver(), node);
        return true;
    }
    void DoubleTap(const engine::Node* node, const std::string& key) {
        taps_ += 2;
        TapNode(session_.driver(), node);
        TapNode(session_.driver(), node);
        lastTap_[key] = session_.driver().now();
    }
    // A double tap (the dustbin) unless the same key was tapped less than 0.4 s ago.
    bool DoubleTapOnce(const engine::Node* node, const std::string& key) {
        const auto it = lastTap_.find(key);
        if (it != lastTap_.end() && session_.driver().now() - it->second < kRetapSeconds) return false;
        DoubleTap(node, key);
        return true;
    }

    static constexpr double kRetapSeconds = 0.4;

    KitchenSession& session_;
    std::map<std::string, double> lastTap_;
    int taps_ = 0;
};

} // namespace kitchentest
