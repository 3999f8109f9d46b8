// What a presented window frame costs, on whatever display there is (a virtual one: run under
// xvfb-run). Read the CPU column: it is the process's CPU time per frame, the drawing threads of
// a software GL included. Beside the host's frame (the first kitchen with customers: game update,
// scene drawn, frame shown) stand two minimal SDL loops in the same run, on a window of the same
// size: a cleared frame presented by SDL's own choice of renderer, and a whole frame of pixels
// uploaded and presented the way the host shows its frame. Without a display all three are
// skipped.
#include "bench/KitchenLevel.h"

#include "engine/desktop/Sdl.h"
#include "engine/desktop/WindowHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace kitchentest;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 768;

using benchkitchen::RunningLevel;

// A window needs a display: without one the benchmark says so and is skipped.
bool DisplayOrSkip(benchmark::State& state) {
    if (engine::desktop::WindowHost::displayAvailable()) return true;
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
}

// The window's events, taken and dropped, as a frame of the game takes them.
void DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

void BM_PresentHostKitchenFrame(benchmark::State& state) {
    if (!DisplayOrSkip(state)) return;
    std::unique_ptr<KitchenSession> session = RunningLevel();
    engine::desktop::WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    auto host = std::make_unique<engine::desktop::WindowHost>(config);
    if (!host->open()) {
        state.SkipWithError(host->error().c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (frames >= 900) { // the level would end: a fresh one
            state.PauseTiming();
            host.reset();
            session.reset();
            session = RunningLevel();
            host = std::make_unique<engine::desktop::WindowHost>(config);
            host->open();
            frames = 0;
            state.ResumeTiming();
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) host->handleEvent(event);
        host->frame(1.0 / 60.0);
        ++frames;
    }
    state.SetLabel(host->presenter());
}
BENCHMARK(BM_PresentHostKitchenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

struct MinimalWindow {
    engine::desktop::WindowPtr window;
    engine::desktop::RendererPtr renderer;
    std::string error;
    MinimalWindow() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window.reset(
            SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0));
        if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
        if (window && !renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
        if (!renderer) error = SDL_GetError();
    }
    ~MinimalWindow() {
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::string name() const {
        SDL_RendererInfo info{};
        return renderer && SDL_GetRendererInfo(renderer.get(), &info) == 0 ? info.name : "";
    }
};

void BM_PresentMinimalClear(benchmark::State& state) {
    if (!DisplayOrSkip(state)) return;
    MinimalWindow w;
    if (!w.renderer) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        DrainEvents();
        SDL_SetRenderDrawColor(w.renderer.get(), static_cast<Uint8>(i++), 40, 60, 255);
        SDL_RenderClear(w.renderer.get());
        SDL_RenderPresent(w.renderer.get());
    }
    state.SetLabel(w.name());
}
BENCHMARK(BM_PresentMinimalClear)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

void BM_PresentMinimalUpload(benchmark::State& state) {
    if (!DisplayOrSkip(state)) return;
    MinimalWindow w;
    if (!w.renderer) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    engine::desktop::TexturePtr texture(SDL_CreateTexture(w.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                          SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight));
    std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0xFF405060u);
    int i = 0;
    for (auto _ : state) {
        DrainEvents();
        pixels[static_cast<std::size_t>(i++ % kWidth)] ^= 0x00FFFFFFu;
        SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kWidth * 4);
        SDL_RenderCopy(w.renderer.get(), texture.get(), nullptr, nullptr);
        SDL_RenderPresent(w.renderer.get());
    }
    state.SetLabel(w.name());
}
BENCHMARK(BM_PresentMinimalUpload)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

// The host's way without a hardware renderer: a whole frame copied into the window's surface.
void BM_PresentMinimalSurface(benchmark::State& state) {
    if (!DisplayOrSkip(state)) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        engine::desktop::WindowPtr window(
            SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0));
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* target = window ? SDL_GetWindowSurface(window.get()) : nullptr;
        engine::desktop::SurfacePtr frame(
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!target || !frame) {
            state.SkipWithError(SDL_GetError());
        } else {
            SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
            int i = 0;
            for (auto _ : state) {
                DrainEvents();
                SDL_Rect line{0, i++ % kHeight, kWidth, 1};
                SDL_FillRect(frame.get(), &line, 0xFF405060u + static_cast<Uint32>(i));
                SDL_BlitSurface(frame.get(), nullptr, target, nullptr);
                SDL_UpdateWindowSurface(window.get());
            }
            state.SetLabel(SDL_GetPixelFormatName(target->format->format));
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PresentMinimalSurface)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

} // namespace
