#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Ref.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

// Tearing down many listeners, per-frame updates and interval callbacks. Only the removal (and
// the end of frame that frees the removed nodes) is timed; building the scene is not.

namespace {

using Clock = std::chrono::steady_clock;

enum class Bound { Listener, Update, Timer };

// A running scene holding a layer of `count` nodes, each with one listener, per-frame update or
// interval callback.
Layer* buildLayer(Bound bound, int count, std::vector<EventListenerPtr>* listeners = nullptr) {
    Director::reset();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        layer->addChild(n, i % 5);
        switch (bound) {
        case Bound::Listener: {
            auto l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch&) { return false; };
            director->getEventDispatcher()->addListener(l, n);
            if (listeners) listeners->push_back(l);
            break;
        }
        case Bound::Update:
            n->scheduleUpdate();
            break;
        case Bound::Timer:
            n->schedule([](float) {}, 0.5f, "tick");
            break;
        }
    }
    director->mainLoop(1.0 / 60.0);
    return layer;
}

void report(benchmark::State& state, Clock::time_point start) {
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

// The whole layer goes (cleanup recursive), then the frame ends and frees it.
void teardown(benchmark::State& state, Bound bound) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Layer* layer = buildLayer(bound, count);
        const auto start = Clock::now();
        layer->removeFromParent();
        AutoreleasePool::instance().drain();
        report(state, start);
    }
    Director::reset();
}

void BM_TeardownListeners(benchmark::State& state) {
    teardown(state, Bound::Listener);
}
void BM_TeardownUpdates(benchmark::State& state) {
    teardown(state, Bound::Update);
}
void BM_TeardownTimers(benchmark::State& state) {
    teardown(state, Bound::Timer);
}

// One call per listener / update / callback, in the order they were added, the nodes staying.
template <class Remove, class Count>
void oneByOne(benchmark::State& state, Bound bound, Remove remove, Count count) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<EventListenerPtr> listeners;
        Layer* layer = buildLayer(bound, n, &listeners);
        const auto start = Clock::now();
        remove(layer, listeners);
        report(state, start);
        benchmark::DoNotOptimize(count());
    }
    Director::reset();
}

void BM_RemoveListenersOneByOne(benchmark::State& state) {
    oneByOne(
        state, Bound::Listener,
        [](Layer*, const std::vector<EventListenerPtr>& listeners) {
            for (const auto& l : listeners) Director::getInstance()->getEventDispatcher()->removeListener(l);
        },
        [] { return Director::getInstance()->getEventDispatcher()->listenerCount(); });
}

void BM_UnscheduleUpdatesOneByOne(benchmark::State& state) {
    oneByOne(
        state, Bound::Update,
        [](Layer* layer, const std::vector<EventListenerPtr>&) {
            for (Node* n : layer->getChildren()) n->unscheduleUpdate();
        },
        [] { return Director::getInstance()->getScheduler()->updateCount(); });
}

void BM_UnscheduleTimersOneByOne(benchmark::State& state) {
    oneByOne(
        state, Bound::Timer,
        [](Layer* layer, const std::vector<EventListenerPtr>&) {
            for (Node* n : layer->getChildren()) n->unschedule("tick");
        },
        [] { return Director::getInstance()->getScheduler()->timerCount(); });
}

// 10 to 10,000 of each, timed by hand (the set-up is left out).
void teardownSizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10, 10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_TeardownListeners)->Apply(teardownSizes);
BENCHMARK(BM_TeardownUpdates)->Apply(teardownSizes);
BENCHMARK(BM_TeardownTimers)->Apply(teardownSizes);
BENCHMARK(BM_RemoveListenersOneByOne)->Apply(teardownSizes);
BENCHMARK(BM_UnscheduleUpdatesOneByOne)->Apply(teardownSizes);
BENCHMARK(BM_UnscheduleTimersOneByOne)->Apply(teardownSizes);
