#pragma once

#include "engine/core/Director.h"
#include "engine/testkit/Driver.h"
#include "foundation/DriverRegistration.h"
#include "foundation/GameState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs the whole game headless through the driver, as a player (or the galley tool) would.
class GameDriverTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameWithDriver(); }
    void TearDown() override {
        driver_.reset();
        engine::testkit::Registry::clear();
        ResetGameState();
    }

    // Boots the game; `beforeLaunch` runs once the globals are reset, right before launch.
    engine::testkit::Driver& Boot(engine::testkit::BootOptions options = {},
                                  std::function<void(engine::testkit::Driver&)> beforeLaunch = {}) {
        if (beforeLaunch) options.beforeLaunch = std::move(beforeLaunch);
        driver_ = std::make_unique<engine::testkit::Driver>(options);
        EXPECT_TRUE(driver_->boot());
        return *driver_;
    }
    // Boots with LEVEL set as if a level had been played before.
    engine::testkit::Driver& BootAtLevel(int level) {
        return Boot({}, [level](engine::testkit::Driver&) { LEVEL = level; });
    }

    engine::testkit::Driver& D() { return *driver_; }
    static engine::Director* Director() { return engine::Director::getInstance(); }

    // The running scene's root layer (the screen object).
    engine::Node* Screen() {
        engine::Scene* scene = driver_->runningScene();
        return scene && scene->getChildrenCount() > 0 ? scene->getChildren()[0] : nullptr;
    }
    std::string ScreenType() {
        engine::Node* screen = Screen();
        return screen ? screen->typeName() : "";
    }

    std::unique_ptr<engine::testkit::Driver> driver_;
};
