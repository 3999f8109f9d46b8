#include "engine/core/Action.h"
#include "engine/core/Director.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// One frame of a running scene: 2,000 nodes (40 groups of 49 children under a layer), 1,000 of
// them running a looping action chain (moves, eased scales, rotations, fades and a callback).
void BM_Frame(benchmark::State& state) {
    Director::reset();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setScale(0.8f);
    scene->addChild(layer);
    int nodes = 2; // scene + layer
    int withActions = 0;
    int children = 0;
    const int totalChildren = 1998 - 40; // 40 groups
    long callbacks = 0;
    while (nodes < 2000) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(nodes % 1024), static_cast<float>(nodes % 768));
        layer->addChild(group, nodes % 7);
        ++nodes;
        for (int i = 0; i < 49 && nodes < 2000; ++i, ++nodes) {
            Node* n = Node::create();
            n->setContentSize(Size(40, 40));
            n->setPosition(static_cast<float>(i * 10), static_cast<float>(i * 5));
            group->addChild(n, i % 3);
            ++children;
            if (children * 1000 / totalChildren > withActions) { // spread evenly
                ++withActions;
                const float d = 0.2f + static_cast<float>(withActions % 10) * 0.05f;
                n->runAction(RepeatForever::create(Sequence::create(
                    MoveBy::create(d, Vec2(10, 0)), EaseBackOut::create(ScaleTo::create(d, 1.2f)),
                    Spawn::create(RotateBy::create(d, 45), FadeTo::create(d, 200)),
                    EaseElasticOut::create(ScaleTo::create(d, 1.0f), 0.3f), MoveBy::create(d, Vec2(-10, 0)),
                    CallFunc::create([&callbacks] { ++callbacks; }))));
            }
        }
    }
    director->runWithScene(scene);
    for (auto _ : state) {
        director->mainLoop(1.0 / 60.0);
    }
    state.counters["nodes"] = nodes;
    state.counters["actions"] = static_cast<double>(director->getActionManager()->actionCount());
    benchmark::DoNotOptimize(callbacks);
    Director::reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// What BM_Frame is measured against: as many objects as its nodes, each allocated on its own and
// updated once a frame through one virtual call that advances its own clock and moves it (two
// kinds, one per half, so that the call stays a real virtual call).
struct Ticking {
    virtual ~Ticking() = default;
    virtual void update(float dt) = 0;
    float x = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.5f;
};
struct Ticker : Ticking {
    void update(float dt) override {
        elapsed += dt;
        if (elapsed >= duration) elapsed -= duration;
        x = 10.0f * elapsed / duration;
    }
};
struct BackwardTicker : Ticking {
    void update(float dt) override {
        elapsed += dt;
        if (elapsed >= duration) elapsed -= duration;
        x = 10.0f - 10.0f * elapsed / duration;
    }
};

void BM_FrameBareLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Ticking>> objects;
    for (int i = 0; i < 2000; ++i) {
        if (i < 1000) {
            objects.push_back(std::make_unique<Ticker>());
        } else {
            objects.push_back(std::make_unique<BackwardTicker>());
        }
        objects.back()->duration = 0.2f + static_cast<float>(i % 10) * 0.05f;
    }
    for (auto _ : state) {
        for (const auto& o : objects) o->update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_FrameBareLoop)->Unit(benchmark::kMicrosecond);

} // namespace
