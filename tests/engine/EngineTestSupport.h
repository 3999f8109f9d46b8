#pragma once

#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

// Resets the director around each test so that every node is freed (LeakSanitizer checks it).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::reset(); }
    void TearDown() override { engine::Director::reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }
    // A running scene holding one root layer.
    engine::Layer* runSceneWithLayer() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        director()->runWithScene(scene);
        return layer;
    }
};

// "n<i><suffix>": names of numbered nodes in logs.
inline std::string numbered(int i, const char* suffix = "") {
    std::string name(1, 'n');
    name += std::to_string(i);
    name += suffix;
    return name;
}

// Counts live instances and records its stage hooks.
class Probe : public engine::Node {
public:
    static inline int alive = 0;
    explicit Probe(std::vector<std::string>* log = nullptr, std::string name = "")
        : log_(log), label_(std::move(name)) {
        ++alive;
    }
    ~Probe() override { --alive; }
    const char* typeName() const override { return "Probe"; }
    void onEnter() override {
        if (log_) log_->push_back("enter " + label_);
    }
    void onExit() override {
        if (log_) log_->push_back("exit " + label_);
    }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

} // namespace enginetest
