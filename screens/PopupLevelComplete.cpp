/*
 * Pays a won level and shows what it paid. Show keeps the coins in the layer's levelProgress,
 * books the rewards and opens the panel; the double-coin button requests a video worth the same
 * amount. PayDoubleCoins then adds levelProgress a second time and starts the ticks that count the
 * label up. Show has to run first, and levelProgress must not change until the last tick, because
 * the request, the payment and the ticks all read it.
 */
#include "screens/PopupLevelComplete.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

void LeaveFinishedLevel() {
    // The kitchen paused all audio at the level's end: the music comes back, as after a quit.
    AudioEngine::getInstance().stopAll();
    // Must follow stopAll, which would otherwise silence the music just started.
    StartMusic();
    scenes::Replace(SceneId::Loading, 0.5f);
}

void LevelCompletePopup::Build() {
    MakePanel("CMN_LC_Popup.png");
    taps::Group& buttons = Route(LevelCompleteRoute).Add();
    next = Gen.GetSprite(panel, 1.0f, "CMN_LC_Next.png", Vec2(120, 60), 3);
    buttons
        .On({next},
            [this] {
                Press(next, PressSound::Click, true, [] { LeaveFinishedLevel(); });
                layer.popupType = PopupType::None;
            })
        .Live();
    doubleCoin = Gen.GetSprite(panel, 1.0f, "CMN_LC_DCoin.png", Vec2(340, 60), 3);
    buttons
        .On({doubleCoin},
            [this] {
                // The tag is set to Open again because this press does not close the popup: it
                // waits for the video's result.
                Press(doubleCoin, PressSound::Click, true, [this] { panel->setTag(PopupTagState::Open); });
                const int coins = layer.levelProgress;
                RequestVideo({Format("%d coins (doubled level reward)", coins),
                              {{deliveries::Change::Op::Add, savedkey::kCoins, coins, {}}}},
                             true);
            })
        .Live();
    AddRays();
    Gen.GetSpineAnimation(panel, 0.5f, "KPW_popop_1", Vec2(230, 198), "Idle_eb_happy", 1);
    AddStars(panel, Vec2(90, 330), Vec2(370, 300));
    Sprite* rewards = Gen.GetSprite(panel, 1.0f, "CMN_LC_PopupRew.png", Vec2(230, 185), 2);
    rewardDiamonds = MakeLabel(rewards, "1", Vec2(60, 27), 36, kNumberBrown);
    rewardKeys = MakeLabel(rewards, "1", Vec2(205, 27), 36, kNumberBrown);
    rewardCoins = MakeLabel(rewards, "0", Vec2(350, 27), 36, kNumberBrown);
}

void LevelCompletePopup::Show(int coins) {
    layer.popupType = PopupType::LevelComplete;
    layer.levelProgress = coins;
    rewardDiamonds->setString("1");
    rewardKeys->setString("1");
    rewardCoins->setString(Format("%d", coins));

    // The rewards are paid now, before the popup shows them, and booked together.
    {
        // The inner block ends the batch before the opening starts. Each call pays again, so Show
        // must run once per won level.
        Storage::Batch batch;
        Storage::AddCoins(coins);
        Storage::AddDiamonds(1);
        Storage::AddTruckKey(TRUCKNO);
    }

    Opening opening;
    opening.moveToCentre = false;
    opening.hasMiddleStep = false;
    opening.afterOpened = [this] {
        for (int i = 1; i <= 5; ++i)
            Gen.PlayParAny(&layer, Format("LCParticle%d.plist", i), Vec2(512, 1024), false, 20, 3.0f, 0);
    };
    Open(std::move(opening));
}

void LevelCompletePopup::PayDoubleCoins() {
    // The whole sum is paid here at once; the count-up below is display only, so leaving early
    // costs the player nothing.
    Storage::AddCoins(layer.levelProgress);
    coinCountUp = 0;
    doubleCoin->setOpacity(OpacityState::Used);
    doubleCoin->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([this] { CoinCountUpTick(); }), DelayTime::create(0.05f))));
}

void LevelCompletePopup::CoinCountUpTick() {
    const int coins = layer.levelProgress;
    coinCountUp += 2;
    // With 7 coins the ticks show 9, 11 and 13; the fourth reaches 8, which is not below 7, and
    // the end branch writes 14. With 0 coins the first tick already ends the count.
    if (coinCountUp < coins) {
        rewardCoins->setString(Format("%d", coins + coinCountUp));
        return;
    }
    doubleCoin->stopAllActions();
    rewardCoins->setString(Format("%d", coins * 2));
    doubleCoin->setVisible(false);
    next->setPosition(Vec2(230, 60));
    panel->setTag(PopupTagState::Open);
}

} // namespace popup
