// The desktop host's frame while the first kitchen runs with customers: the game's frame plus the
// scene drawn (placeholders, labels, skeleton bounds) into an offscreen 1024 x 768 output through
// the same SceneRenderer the window uses (software renderer; the window's accelerated one is
// usually faster).
#include "bench/KitchenLevel.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/desktop/Offscreen.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace kitchentest;

namespace {

using benchkitchen::RunningLevel;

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

// The same at the window's size and screen: 1280 x 768, the design stretched over the 5:3 area.
void BM_DrawKitchenFrameWide(benchmark::State& state) {
    std::unique_ptr<KitchenSession> session = RunningLevel();
    engine::desktop::Offscreen out(1280, 768);
    if (!out.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    out.renderer().useWideScreen();
    out.renderFrame();
    for (auto _ : state) out.renderFrame();
    state.counters["nodes_drawn"] = out.renderer().drawnCount();
}
BENCHMARK(BM_DrawKitchenFrameWide)->Unit(benchmark::kMillisecond);

// The yardstick for the one above, in the same run: the pixel boxes of the same kitchen frame's
// images and texts, each copied from a texture made at exactly its drawn size (no scaling, no
// rotation) by the same software renderer. What a frame costs when nothing is stretched.
struct PixelBox {
    SDL_Rect rect;
    engine::desktop::TexturePtr texture;
};

void CollectBoxes(const engine::Node* node, const engine::AffineTransform& parent, SDL_Renderer* renderer,
                  std::vector<PixelBox>& boxes) {
    if (!node->isVisible() || node->getOpacity() == 0) return;
    const engine::AffineTransform world = parent * node->getNodeToParentTransform();
    const bool drawn =
        (dynamic_cast<const engine::Sprite*>(node) && static_cast<const engine::Sprite*>(node)->hasImage()) ||
        dynamic_cast<const engine::Button*>(node) || dynamic_cast<const engine::Label*>(node);
    if (drawn) {
        // Design space (y up) onto the 1024 x 768 output (y down).
        const engine::Rect r = world.apply(engine::Rect(engine::Vec2(), node->getContentSize()));
        SDL_Rect px{static_cast<int>(std::lround(r.getMinX())),
                    static_cast<int>(std::lround(768.0f - r.getMaxY())), 0, 0};
        px.w = static_cast<int>(std::lround(r.getMaxX())) - px.x;
        px.h = static_cast<int>(std::lround(768.0f - r.getMinY())) - px.y;
        if (px.w > 0 && px.h > 0) {
            engine::desktop::SurfacePtr surface(
                SDL_CreateRGBSurfaceWithFormat(0, px.w, px.h, 32, SDL_PIXELFORMAT_ARGB8888));
            SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 120, 160, 90, 255));
            engine::desktop::TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            boxes.push_back(PixelBox{px, std::move(texture)});
        }
    }
    for (const engine::Node* child : node->getChildren()) CollectBoxes(child, world, renderer, boxes);
}

void BM_DrawKitchenBoxesReference(benchmark::State& state) {
    std::unique_ptr<KitchenSession> session = RunningLevel();
    engine::desktop::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888));
    engine::desktop::RendererPtr renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    std::vector<PixelBox> boxes;
    CollectBoxes(engine::Director::getInstance()->getRunningScene(), engine::AffineTransform::identity(),
                 renderer.get(), boxes);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        for (const PixelBox& box : boxes)
            SDL_RenderCopy(renderer.get(), box.texture.get(), nullptr, &box.rect);
        SDL_RenderPresent(renderer.get());
    }
    state.counters["boxes"] = static_cast<double>(boxes.size());
}
BENCHMARK(BM_DrawKitchenBoxesReference)->Unit(benchmark::kMillisecond);

} // namespace
