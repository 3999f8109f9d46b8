/*
 * Boots a headless session straight into the burger kitchen. The session gives the driver a seed,
 * a factory for the application and a game state reset that runs before launch. During launch the
 * application writes the requested saves and globals, runs the caller's hook and only then creates
 * the scene, so the kitchen is built with the presets in place. The kitchen is looked up afresh in
 * the running scene on each request.
 */
#include "tests/game/Truck2Harness.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"

#include <memory>

namespace burgertest {
namespace {

class BurgerApp : public engine::Application {
public:
    explicit BurgerApp(BurgerSetup setup) : setup_(std::move(setup)) {}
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
        TRUCKNO = 2;
        LEVEL = setup_.level;
        // One call per level: a value of 3 makes three calls, while zero or less makes none.
        for (const auto& [appliance, value] : setup_.appliances) {
            for (int i = 0; i < value; ++i) Storage::UpgradeAppValue(appliance);
        }
        for (const auto& [food, value] : setup_.foods) {
            for (int i = 0; i < value; ++i) Storage::UpgradeFoodValue(food);
        }
        if (setup_.noBurn) Storage::SetBoostNoBurn(1);
        if (setup_.instantCook) Storage::SetBoostInstaCook(1);
        if (setup_.doubleCoin) Storage::SetBoostDoubleCoin(1);
        if (setup_.cupcakes > 0) Storage::SetBoostCupCake(setup_.cupcakes);
        if (setup_.autoServes > 0) Storage::SetBoostAutoServe(setup_.autoServes);
        engine::SettingsStore& store = engine::SettingsStore::getInstance();
        if (setup_.cupcakeLessonDone) store.setBoolForKey("HINTCUPCAKE", true);
        if (setup_.autoServeLessonDone) store.setBoolForKey("HINTASERVE", true);
        // Unlike the saved boosts above, these flags are also written when false, so a run without
        // a booster clears them.
        IS_NoBurn = setup_.noBurn;
        IS_InstantCooking = setup_.instantCook;
        IS_DoubleCoin = setup_.doubleCoin;
        if (setup_.before) setup_.before();
        engine::Scene* scene = Truck2::createScene();
        if (scene == nullptr) return false;
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void initGLContextAttrs() override {}

private:
    BurgerSetup setup_;
};

engine::testkit::BootOptions Options(const BurgerSetup& setup) {
    engine::testkit::BootOptions options;
    options.seed = setup.seed;
    // The setup is captured by copy, so the factory does not depend on the caller's object staying
    // alive.
    options.application = [setup] { return std::make_unique<BurgerApp>(setup); };
    // Resetting before launch keeps the reset from undoing presets that the launch itself writes.
    options.beforeLaunch = [](engine::testkit::Driver&) { ResetGameState(); };
    return options;
}

} // namespace

BurgerSession::BurgerSession(const BurgerSetup& setup) : driver_(Options(setup)) {
    booted_ = driver_.boot();
}

// Searches only the scene's direct children and returns null when none is a Truck2, so callers
// must check the result after a scene change.
Truck2* BurgerSession::kitchen() const {
    engine::Scene* scene = driver_.runningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* kitchen = dynamic_cast<Truck2*>(child)) return kitchen;
    }
    return nullptr;
}

} // namespace burgertest
