#include "foundation/GameApplication.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "foundation/Deliveries.h"
#include "foundation/FirstRun.h"
#include "foundation/GameState.h"
#include "foundation/SceneDirectory.h"
#include "foundation/UiScale.h"

#include <memory>

namespace {
int g_liveApplications = 0;
} // namespace

GameApplication::GameApplication() {
    ++g_liveApplications;
}

GameApplication::~GameApplication() {
    --g_liveApplications;
    if (g_liveApplications == 0) engine::AudioEngine::getInstance().end();
}

int GameApplication::LiveCount() {
    return g_liveApplications;
}

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();

    engine::Platform& platform = engine::Platform::getInstance();

    if (!director->getView()) {
        const engine::FrameSize frame = platform.frameSize();
        director->setView(engine::View::create(kViewName, engine::Size(frame.width, frame.height)));
    }
    director->setDisplayStats(false);
    engine::View* view = director->getView();
    view->setFrameStatsShown(false);

    const float width = view->getFrameSize().width;
    view->setDesignResolutionSize(engine::kDesignWidth, engine::kDesignHeight,
                                  engine::ResolutionPolicy::ExactFit);

    ChooseUiScale(platform.targetPlatform(), width);
    SeedFirstRunIfNeeded();
    // A purchase or video reward delivered just before the last run ended is granted now.
    deliveries::RedeemLeftovers();
    engine::AudioEngine::getInstance().play(kBackgroundMusic, true, static_cast<float>(MUSIC));
    // Without a loading screen there is no game to run: the launch says it failed.
    return scenes::Run(SceneId::Loading);
}

// The saved progress reaches the device before the game counts as in the background: the
// system may end it there without another word.
void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance().pauseAll();
    engine::SettingsStore::getInstance().syncNow();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance().resumeAll();
}

void GameStartHook(engine::JNIEnv* env) {
    (void)env;
    // The new object exists before the old one goes, so the old one's destructor does not end the
    // audio of the game that keeps running.
    std::unique_ptr<engine::Application> previous =
        engine::ApplicationOwner::replace(std::make_unique<GameApplication>());
    previous.reset();
    engine::Log::debug("main", "GameStartHook: application created");
}
