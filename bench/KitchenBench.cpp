// The first kitchen headless: one frame of a busy level, and a whole level played by the scripted
// player (boot, build, every frame and tap, the level-complete popup).
#include "tests/game/ScriptedPlayer.h"

#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "foundation/Customer.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kitchentest;

namespace {

// Keeps every station of the kitchen working: toasts in all three machines, toppings on the
// plates, the juice machine running.
void KeepBusy(Truck1& k) {
    for (int m = 1; m <= k.machineCount; ++m) {
        if (k.machines[static_cast<std::size_t>(m)].node->getTag() == StationState::Idle)
            k.StartBreadMachine(m);
    }
    for (int p = 1; p <= k.plateCount; ++p) {
        auto& plate = k.plates[static_cast<std::size_t>(p)];
        if (plate.node->getTag() == PlateState::Full) {
            plate.node->setTag(PlateState::Empty); // eaten off screen: room for the next toast
            plate.toast->setTag(0);
            plate.toast->setVisible(false);
        }
    }
    if (k.juiceMachine->getTag() == 0) {
        for (int g = 1; g <= k.glassCount; ++g)
            k.glasses[static_cast<std::size_t>(g)].node->setTag(PlateState::Empty);
        k.juiceMachine->setTag(1);
        k.RunJuiceMachine();
    }
}

void BM_KitchenBusyFrame(benchmark::State& state) {
    LevelSetup setup;
    setup.level = 16;
    setup.appliances = {{1, 3}, {2, 3}, {3, 3}};
    std::unique_ptr<KitchenSession> session;
    int frames = 0;
    for (auto _ : state) {
        if (session == nullptr || frames >= 600) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<KitchenSession>(setup);
            session->driver().advance(11.0); // four customers in their places
            frames = 0;
            state.ResumeTiming();
        }
        if (frames % 30 == 0) {
            state.PauseTiming();
            KeepBusy(*session->kitchen());
            state.ResumeTiming();
        }
        session->driver().advanceFrames(1);
        ++frames;
    }
    state.counters["customers"] = static_cast<double>(session->kitchen()->customers.size());
}
BENCHMARK(BM_KitchenBusyFrame);

void BM_KitchenWholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double virtualSeconds = 0;
    double bookings = 0;
    for (auto _ : state) {
        LevelSetup setup;
        setup.level = level;
        setup.appliances = {{1, 2}, {2, 2}, {3, 2}};
        for (int food = 1; food <= 8; ++food) setup.foods[food] = 2;
        KitchenSession session(setup);
        ScriptedPlayer player(session);
        const PlayResult result = player.Play(900.0);
        virtualSeconds = result.seconds;
        // Writes of the save file from boot to the level-complete popup.
        bookings = static_cast<double>(engine::SettingsStore::getInstance().saveStatus().writes);
        if (result.outcome != Outcome::Won) state.SkipWithError("the level was not won");
    }
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["bookings"] = bookings;
}
BENCHMARK(BM_KitchenWholeLevel)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
