// The desktop host's frame while the first kitchen runs with customers: the game's frame plus the
// scene drawn (placeholders, labels, skeleton bounds) into an offscreen 1024 x 768 output through
// the same SceneRenderer the window uses (software renderer; the window's accelerated one is
// usually faster).
#include "tests/game/KitchenHarness.h"

#include "engine/desktop/Offscreen.h"
#include "engine/desktop/SceneRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kitchentest;

namespace {

std::unique_ptr<KitchenSession> RunningLevel() {
    LevelSetup setup;
    setup.level = 1;
    auto session = std::make_unique<KitchenSession>(setup);
    session->driver().advance(11.0); // customers in their places
    return session;
}

// One whole host frame: game update, then the frame drawn.
void BM_WindowKitchenFrame(benchmark::State& state) {
    std::unique_ptr<KitchenSession> session = RunningLevel();
    engine::desktop::Offscreen out(1024, 768);
    if (!out.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (frames >= 900) { // the level would end: a fresh one
            state.PauseTiming();
            session.reset();
            session = RunningLevel();
            frames = 0;
            state.ResumeTiming();
        }
        session->driver().advanceFrames(1);
        out.renderFrame();
        ++frames;
    }
    state.counters["nodes_drawn"] = out.renderer().drawnCount();
}
BENCHMARK(BM_WindowKitchenFrame)->Unit(benchmark::kMillisecond);

// Drawing alone, the same kitchen frame again and again (textures cached after the first).
void BM_DrawKitchenFrame(benchmark::State& state) {
    std::unique_ptr<KitchenSession> session = RunningLevel();
    engine::desktop::Offscreen out(1024, 768);
    if (!out.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    out.renderFrame();
    for (auto _ : state) out.renderFrame();
    state.counters["nodes_drawn"] = out.renderer().drawnCount();
}
BENCHMARK(BM_DrawKitchenFrame)->Unit(benchmark::kMillisecond);

} // namespace
