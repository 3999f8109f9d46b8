/*
 * Boots a kitchen for a test by giving the driver an application that writes a LevelSetup into
 * saved values and globals and then runs the matching scene. A session turns the setup into boot
 * options, registers the game's scenes and boots. The globals are reset first, then the launch
 * applies the presets, calls the setup's hook and builds the scene last, so that the scene starts
 * from the preset state.
 */
#include "tests/game/KitchenHarness.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/services/SettingsStore.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "meta/GameScenes.h"
#include "screens/PopupManager.h"

#include <memory>

namespace kitchentest {
namespace {

// A truck given in the setup wins over the level's own: level 25 with truck 0 gives kitchen 2,
// with truck 3 it gives kitchen 3.
int TruckOf(const LevelSetup& setup) {
    return setup.truck != 0 ? setup.truck : KitchenOfLevel(setup.level);
}

engine::Scene* KitchenScene(int truck) {
    switch (truck) {
    case 2:
        return Truck2::createScene();
    case 3:
        return Truck3::createScene();
    // Kitchen 1 and any number other than 2 and 3 end up here.
    default:
        return Truck1::createScene();
    }
}

class KitchenApp : public engine::Application {
public:
    explicit KitchenApp(LevelSetup setup) : setup_(std::move(setup)) {}
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        engine::Platform& platform = engine::Platform::getInstance();
        // A view the director already holds is kept; its design resolution is set again below.
        if (!director->getView()) {
            const engine::FrameSize frame = platform.frameSize();
            director->setView(engine::View::create("GalleyMatic", engine::Size(frame.width, frame.height)));
        }
        director->getView()->setDesignResolutionSize(engine::kDesignWidth, engine::kDesignHeight,
                                                     engine::ResolutionPolicy::ExactFit);
        ChooseUiScale(platform.targetPlatform(), director->getView()->getFrameSize().width);
        const int truck = TruckOf(setup_);
        // Set ahead of the upgrades below, which are saved under the keys of the current truck.
        TRUCKNO = truck;
        LEVEL = setup_.level;
        {
            // The presets are booked together, as one player action would be.
            engine::SettingsStore::Batch presets;
            for (const auto& [appliance, value] : setup_.appliances) {
                // One call per upgrade level: a value of 2 upgrades the appliance twice, 0 leaves
                // it alone.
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
            IS_NoBurn = setup_.noBurn;
            IS_InstantCooking = setup_.instantCook;
            IS_DoubleCoin = setup_.doubleCoin;
            HINT_BOOSTERFOOD_SHOW = setup_.boosterFoodHint;
            Storage::SetLife(setup_.lives);
        }
        // The batch has gone out of scope here, so the hook runs after the presets and can still
        // change them before the scene is built.
        if (setup_.before) setup_.before();
        engine::Scene* scene = setup_.fromPlayPopup ? PopupManager::createScene() : KitchenScene(truck);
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
    // The setup is captured by value because the driver calls this later, and again for a restart,
    // when the caller's setup may be gone.
    options.application = [setup] { return std::make_unique<KitchenApp>(setup); };
    options.beforeLaunch = [](engine::testkit::Driver&) { ResetGameState(); };
    return options;
}

} // namespace

KitchenSession::KitchenSession(const LevelSetup& setup) : driver_(Options(setup)) {
    // Done before boot, since the launch already runs a scene.
    RegisterGameScenes();
    booted_ = driver_.boot();
}

KitchenSession::KitchenSession(engine::testkit::BootOptions options) : driver_(std::move(options)) {
    RegisterGameScenes();
    booted_ = driver_.boot();
}

// Null while no scene runs or the scene has no kitchen among its direct children, as on the popup
// test scene before Play is tapped.
KitchenBase* KitchenSession::runningKitchen() const {
    engine::Scene* scene = driver_.runningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* kitchen = dynamic_cast<KitchenBase*>(child)) return kitchen;
    }
    return nullptr;
}

void TapNode(engine::testkit::Driver& d, const engine::Node* node) {
    d.tap(engine::testkit::worldCentre(*node));
}

} // namespace kitchentest
