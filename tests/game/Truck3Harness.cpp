/*
 * Boots the truck 3 kitchen from a LevelSetup and finds its node in the running scene. The session
 * turns the setup into boot options and boots the driver in its constructor, keeping the result
 * for booted(). The application writes level, upgrades, boosts and lives into globals and Storage
 * before it creates the scene, so the kitchen is built with them already in place.
 */
#include "tests/game/Truck3Harness.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "screens/PopupManager.h"

#include <memory>

namespace kitchentest {
namespace {

class Truck3App : public engine::Application {
public:
    explicit Truck3App(LevelSetup setup) : setup_(std::move(setup)) {}
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        engine::Platform& platform = engine::Platform::getInstance();
        if (!director->getView()) {
            const engine::FrameSize frame = platform.frameSize();
            director->setView(engine::View::create("GalleyMatic", engine::Size(frame.width, frame.height)));
        }
        director->getView()->setDesignResolutionSize(engine::kDesignWidth, engine::kDesignHeight,
                                                     engine::ResolutionPolicy::ExactFit);
        ChooseUiScale(platform.targetPlatform(), director->getView()->getFrameSize().width);
        TRUCKNO = 3;
        LEVEL = setup_.level;
        // The value is a number of upgrade calls, not a level to set: 2 upgrades twice on top of
        // what Storage holds, and 0 leaves the appliance alone.
        for (const auto& [appliance, value] : setup_.appliances) {
            for (int i = 0; i < value; ++i) Storage::UpgradeAppValue(appliance);
        }
        for (const auto& [food, value] : setup_.foods) {
            for (int i = 0; i < value; ++i) Storage::UpgradeFoodValue(food);
        }
        if (setup_.noBurn) Storage::SetBoostNoBurn(1);
        if (setup_.instantCook) Storage::SetBoostInstaCook(1);
        if (setup_.doubleCoin) Storage::SetBoostDoubleCoin(1);
        // Assigned even when false, unlike the stored boosts above, which are written only when
        // wanted.
        IS_NoBurn = setup_.noBurn;
        IS_InstantCooking = setup_.instantCook;
        IS_DoubleCoin = setup_.doubleCoin;
        Storage::SetLife(setup_.lives);
        // Runs last before the scene is created, so the hook can override the values set above.
        if (setup_.before) setup_.before();
        engine::Scene* scene = setup_.fromPlayPopup ? PopupManager::createScene() : Truck3::createScene();
        if (scene == nullptr) return false;
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void initGLContextAttrs() override {}

private:
    LevelSetup setup_;
};

engine::testkit::BootOptions Options(const LevelSetup& setup) {
    engine::testkit::BootOptions options;
    options.seed = setup.seed;
    // Captures the setup by value, so the factory does not depend on the caller's reference
    // staying alive.
    options.application = [setup] { return std::make_unique<Truck3App>(setup); };
    options.beforeLaunch = [](engine::testkit::Driver&) { ResetGameState(); };
    return options;
}

} // namespace

Truck3Session::Truck3Session(const LevelSetup& setup) : driver_(Options(setup)) {
    booted_ = driver_.boot();
}

Truck3* Truck3Session::kitchen() const {
    engine::Scene* scene = driver_.runningScene();
    if (scene == nullptr) return nullptr;
    // Looks at the scene's direct children only; a scene without a kitchen among them gives null.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* kitchen = dynamic_cast<Truck3*>(child)) return kitchen;
    }
    return nullptr;
}

} // namespace kitchentest
