#pragma once

#include "GameDriverFixture.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/Customer.h"
#include "foundation/GeneratorClass2.h"
#include "meta/Multiplayer.h"

#include <algorithm>
#include <string>
#include <vector>

// Enters the versus mode straight from a booted game, as the menus do, and plays it.
class VersusTest : public GameDriverTest {
protected:
    // Boots and shows a new versus scene of the phase (the menus' entry: counters cleared for the
    // search). The scene change is made between frames, so it takes effect at once.
    Multiplayer* Enter(VersusPhase phase) {
        Boot();
        return Show(phase);
    }
    Multiplayer* Show(VersusPhase phase) {
        MULTIPLAYER_NO = static_cast<int>(phase);
        Director()->replaceScene(Multiplayer::createScene());
        return Versus();
    }
    Multiplayer* Versus() { return dynamic_cast<Multiplayer*>(Screen()); }

    static engine::RandomGenerator& Random() { return engine::RandomGenerator::getInstance(); }

    // Audio plays of a file among the calls.
    static std::vector<engine::AudioCall> Plays(const std::vector<engine::AudioCall>& calls,
                                                const std::string& file) {
        std::vector<engine::AudioCall> out;
        for (const engine::AudioCall& call : calls) {
            if (call.op == engine::AudioOp::Play && call.file == file) out.push_back(call);
        }
        return out;
    }

    // Runs frames until the round's table takes taps (or the time-out passes).
    bool WaitForTaps(Multiplayer* m, double timeout = 10.0) {
        return D().runUntil([m] { return m->tapsOn; }, timeout);
    }

    // The table sprite now showing the dish, or null.
    static engine::Sprite* TableDish(Multiplayer* m, int dish) {
        for (int i = 0; i < m->dishCount; ++i) {
            if (m->tableDishes[i]->getTag() == dish) return m->tableDishes[i];
        }
        return nullptr;
    }

    // A dish on the table that no ordering customer waits for, or 0.
    static int UnwantedDish(Multiplayer* m) {
        for (int dish = 1; dish <= m->dishCount; ++dish) {
            if (m->GetFoodCustomer(dish) == 0) return dish;
        }
        return 0;
    }

    // The scripted player: reads the orders of the customers in call order and picks the first dish
    // still missing; 0 when nobody is ordering.
    static int WantedDish(Multiplayer* m) {
        for (const Customer* c : m->customers) {
            if (!c->isOrdering) continue;
            for (int k = 0; k < c->dishCount && k < 2; ++k) {
                if (!c->dishServed[k]) return c->orderDishes[k];
            }
        }
        return 0;
    }

    // One frame of the scripted player: a tap on the wanted table dish when it can be tapped, else
    // a plain frame. Returns true when it tapped.
    bool PlayerStep(Multiplayer* m) {
        const int dish = m->tapsOn && !m->touchLock ? WantedDish(m) : 0;
        engine::Sprite* sprite = dish != 0 ? TableDish(m, dish) : nullptr;
        if (sprite != nullptr && sprite->getOpacity() == 255) {
            D().tapNode(sprite);
            return true;
        }
        D().advanceFrames(1);
        return false;
    }
};
