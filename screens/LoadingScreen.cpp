/*
 * Shows the loading scene for a fixed time; the bar follows the clock and doesn't measure any
 * work. init builds the nodes and starts the actions, and the end of the bar's action calls
 * replaceview, which picks the next scene. The global LEVEL decides where the dots stand, whether
 * an ad is requested and which scene follows, with 0 meaning that no level was chosen.
 */
#include "screens/LoadingScreen.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/UiScale.h"
#include "foundation/ZEPADS.h"
#include "screens/PopupCommon.h"

using engine::Vec2;

namespace {
using popup::kFont;
constexpr float kDotsY = 155.0f;
constexpr float kDotsXFirstStart = 590.0f; // no level chosen yet
constexpr float kDotsXAfterLevel = 630.0f;
constexpr float kDotSpacing = 20.0f;
} // namespace

engine::Scene* LoadingScreen::createScene() {
    return GameScene::create(LoadingScreen::create());
}

LoadingScreen* LoadingScreen::create() {
    return engine::makeInit<LoadingScreen>();
}

bool LoadingScreen::init() {
    for (int& slot : hintSlots) slot = 1000;

    InstallInput();
    ApplyUiScale(this);
    // Must come before StartDots and the actions below, which run on the background, bar and dots
    // made here.
    BuildNodes();
    StartDots();

    loadingBar->runAction(engine::Sequence::create(engine::ProgressFromTo::create(kLoadSeconds, 0.0f, 100.0f),
                                                   engine::CallFunc::create([this] { replaceview(); })));

    background->runAction(engine::DelayedCall::create(kInterstitialDelay, [] {
        // LEVEL is read when the delay ends, not when the action is set up.
        if (LEVEL != 0) ZEPADS::ShowInterstitialAd();
    }));

    // The bounds must match the four entries of kTips, 0 to 3.
    const int tip = engine::RandomGenerator::getInstance().randomInt(0, 3);
    tipLabel =
        Gen.createLabel(this, kTips[tip], kFont, Vec2(512.0f, 30.0f), 26.0f, engine::Color3B::white(), 1);
    tipLabel->enableOutline(engine::Color4B(0, 0, 0, 200), 2);
    return true;
}

void LoadingScreen::InstallInput() {
    // Every touch is claimed and swallowed and nothing reacts to it; the back key does nothing here.
    InstallSceneInput(this, {}, {});
}

void LoadingScreen::BuildNodes() {
    background = Gen.GetSprite(this, 1.0f, "Load_Bg.png", Vec2(512.0f, 384.0f));
    frame = Gen.GetSprite(this, 1.0f, "LoadFrame.png", Vec2(512.0f, 90.0f));
    loadingBar = Gen.GetHorizontalProgress(this, 1.0f, "LoadBar.png", Vec2(512.0f, 90.0f));
    character = Gen.GetSpineAnimation(this, 0.8f, "KPW_loading", Vec2(512.0f, 184.0f), "Random");
    loadingText = Gen.GetSprite(this, 1.0f, "LoadText.png", Vec2(512.0f, 160.0f));

    // The dots stand at 590, 610 and 630 on the first start, and at 630, 650 and 670 after a
    // level.
    const float firstX = LEVEL == 0 ? kDotsXFirstStart : kDotsXAfterLevel;
    for (int i = 0; i < 3; ++i) {
        loadingDots[i] = Gen.GetSprite(this, 1.0f, "LoadDot.png", Vec2(firstX + kDotSpacing * i, kDotsY));
        loadingDots[i]->setVisible(false);
    }
}

void LoadingScreen::StartDots() {
    auto show = [this](int i) {
        return engine::CallFunc::create([this, i] { loadingDots[i]->setVisible(true); });
    };
    auto hideAll = engine::CallFunc::create([this] {
        for (engine::Sprite* dot : loadingDots) dot->setVisible(false);
    });
    // One round takes 1.4 s: the dots appear at 0.5, 0.8 and 1.1 s and vanish together at 1.4 s.
    background->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.5f), show(0), engine::DelayTime::create(0.3f), show(1),
        engine::DelayTime::create(0.3f), show(2), engine::DelayTime::create(0.3f), hideAll)));
}

void LoadingScreen::replaceview() {
    if (LEVEL != 0)
        scenes::Replace(SceneId::LevelMap, 0.0f);
    else
        scenes::Replace(SceneId::MainMenu, 0.5f);
}

void LoadingScreen::ShowIndication(int i) {
    // The array has 51 entries, so index 50 is still inside it.
    if (i >= 1 && i <= kHintSlots) hintSlots[i] = 0;
}
