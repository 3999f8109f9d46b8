// The level-complete popup (pays coins, a diamond and a key at once; the coins once more for a
// rewarded video) and the level-failed popup (takes a life). Both leave through the loading screen.
#include "screens/PopupManager.h"

#include "screens/PopupCommon.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"

using namespace engine;
using namespace popup;

namespace {

// Likes is tested first, so its own number never reaches the file name. A type below 1 falls back
// to the first icon: 0 gives CMN_PlayPop_TIcon1.png, while a type 2 that is not Likes gives
// CMN_PlayPop_TIcon2.png.
std::string TargetIconOf(int levelType) {
    // Likes have the fourth icon; the third is the clock.
    return Format("CMN_PlayPop_TIcon%d.png", levelType == LevelType::Likes ? 4
                                             : levelType < 1               ? 1
                                                                           : levelType);
}

} // namespace

void PopupManager::BuildLevelCompletePopup() {
    levelCompletePopup = MakePanel("CMN_LC_Popup.png");
    taps::Group& buttons = PanelRoute(LevelCompleteRoute, levelCompletePopup).Add();
    levelEndNodes.next = Gen.GetSprite(levelCompletePopup, 1.0f, "CMN_LC_Next.png", Vec2(120, 60), 3);
    buttons
        .On({levelEndNodes.next},
            [this] {
                Press(levelCompletePopup, levelEndNodes.next, PressSound::Click, true,
                      [this] { LeaveFinishedLevel(); });
                // Stands outside the press callback, so the type is cleared by the tap itself and
                // does not wait for the scene change.
                popupType = PopupType::None;
            })
        .Live();
    levelEndNodes.doubleCoin = Gen.GetSprite(levelCompletePopup, 1.0f, "CMN_LC_DCoin.png", Vec2(340, 60), 3);
    buttons
        .On({levelEndNodes.doubleCoin},
            [this] {
                // Unlike Next, this press keeps the popup in use, so its callback sets the tag to
                // Open again.
                Press(levelCompletePopup, levelEndNodes.doubleCoin, PressSound::Click, true,
                      [this] { levelCompletePopup->setTag(PopupTagState::Open); });
                // Set before the request, as for the energy popup's video; the free diamonds,
                // which the level map pays, set it to false instead.
                videoRequested = true;
                // The amount is read at the tap. ShowLevelComplete has put the level's coins into
                // levelProgress, and PayDoubleCoins later reads the same field, so the request and
                // the payment agree as long as nobody writes to it in between.
                RequestVideo({Format("%d coins (doubled level reward)", levelProgress),
                              {{deliveries::Change::Op::Add, "TotalCoins", levelProgress, {}}}});
            })
        .Live();
    AddRays(levelCompletePopup);
    Gen.GetSpineAnimation(levelCompletePopup, 0.5f, "KPW_popop_1", Vec2(230, 198), "Idle_eb_happy", 1);
    AddStars(levelCompletePopup, Vec2(90, 330), Vec2(370, 300));
    Sprite* rewards = Gen.GetSprite(levelCompletePopup, 1.0f, "CMN_LC_PopupRew.png", Vec2(230, 185), 2);
    // The three texts are placeholders until ShowLevelComplete writes the real amounts.
    levelEndNodes.rewardDiamonds = MakeLabel(rewards, "1", Vec2(60, 27), 36, kNumberBrown);
    levelEndNodes.rewardKeys = MakeLabel(rewards, "1", Vec2(205, 27), 36, kNumberBrown);
    levelEndNodes.rewardCoins = MakeLabel(rewards, "0", Vec2(350, 27), 36, kNumberBrown);
}

void PopupManager::BuildLevelFailedPopup() {
    levelFailedPopup = MakePanel("CMN_LF_Popup.png");
    levelEndNodes.retry = Gen.GetSprite(levelFailedPopup, 1.0f, "CMN_LF_PopRetry.png", Vec2(230, 60), 3);
    PanelRoute(LevelFailedRoute, levelFailedPopup)
        .Add()
        .On({levelEndNodes.retry},
            [this] {
                Press(levelFailedPopup, levelEndNodes.retry, PressSound::Click, true,
                      [this] { LeaveFinishedLevel(); });
            })
        .Live();
    AddRays(levelFailedPopup);
    Gen.GetSpineAnimation(levelFailedPopup, 0.5f, "KPW_popop_1", Vec2(230, 198), "Sad_1", 1);
    Sprite* progress = Gen.GetSprite(levelFailedPopup, 1.0f, "CMN_LF_PopRew.png", Vec2(230, 185), 2);
    // The first icon is a stand-by; ShowLevelFailed swaps the texture for the one of the level's
    // type.
    levelEndNodes.failedTargetIcon = Gen.GetSprite(progress, 1.0f, "CMN_PlayPop_TIcon1.png", Vec2(50, 60));
    Sprite* barBack = Gen.GetSprite(progress, 1.0f, "CMN_LF_Proback.png", Vec2(202, 60));
    // The bar is a child of its background and sits at its centre, so moving the background moves
    // both.
    levelEndNodes.failedBar =
        Gen.GetHorizontalProgress(barBack, 1.0f, "CMN_LF_Probar.png", Gen.GetCenter(barBack));
    levelEndNodes.failedLabel = MakeLabel(progress, "0/0", Vec2(202, 25), 28, Color3B::white());
    levelEndNodes.failedLabel->enableOutline(Color4B(kNumberBrown, 255), 2);
}

void PopupManager::LeaveFinishedLevel() {
    // The kitchen paused all audio at the level's end: the music comes back, as after a quitNodes.
    AudioEngine::getInstance().stopAll();
    // Starting the music has to come after stopAll, which would cut it off again.
    StartMusic();
    scenes::Replace(SceneId::Loading, 0.5f);
}

// ---- Level complete -----------------------------------------------------------------------------------

void PopupManager::ShowLevelComplete(int coins) {
    popupType = PopupType::LevelComplete;
    // From here on levelProgress holds the coins won, no longer just a count for the target: the
    // video request, PayDoubleCoins and CoinCountUpTick all take their amount from it.
    levelProgress = coins;
    levelEndNodes.rewardDiamonds->setString("1");
    levelEndNodes.rewardKeys->setString("1");
    levelEndNodes.rewardCoins->setString(Format("%d", coins));

    // The rewards are paid now, before the popup shows them, and booked together.
    {
        // The batch lives until the end of this block, so the three rewards are complete before
        // the popup starts to open. Nothing here guards against a second call, which would pay
        // them again.
        Storage::Batch batch;
        Storage::AddCoins(coins);
        Storage::AddDiamonds(1);
        Storage::AddTruckKey(TRUCKNO);
    }

    Opening opening;
    opening.moveToCentre = false;
    opening.hasMiddleStep = false;
    opening.afterOpened = [this] {
        // The files are numbered from 1, hence LCParticle1.plist to LCParticle5.plist. They are
        // started from the layer, not the panel, once the popup has opened.
        for (int i = 1; i <= 5; ++i)
            Gen.PlayParAny(this, Format("LCParticle%d.plist", i), Vec2(512, 1024), false, 20, 3.0f, 0);
    };
    Open(levelCompletePopup, std::move(opening));
}

void PopupManager::PayDoubleCoins() {
    // The full amount is stored before the count-up begins, so the player has it even if the
    // animation is cut short.
    Storage::AddCoins(levelProgress);
    // The counter is reset here because the ticks only ever add to it.
    coinCountUp = 0;
    levelEndNodes.doubleCoin->setOpacity(OpacityState::Used);
    // The call comes before the delay, so the first step shows at once and the others follow every
    // 0.05 seconds. The action runs on the button itself, where CoinCountUpTick stops it.
    levelEndNodes.doubleCoin->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([this] { CoinCountUpTick(); }), DelayTime::create(0.05f))));
}

void PopupManager::CoinCountUpTick() {
    coinCountUp += 2;
    // With 100 coins the label goes 102, 104 and so on to 198, and the fiftieth tick ends the
    // count at 200. An odd amount such as 5 is overstepped (6 is not below 5), which is why the
    // end branch writes the exact double instead of adding the counter.
    if (coinCountUp < levelProgress) {
        levelEndNodes.rewardCoins->setString(Format("%d", levelProgress + coinCountUp));
        return;
    }
    // Ends the repeating action this method is called from; without it the ticks would go on
    // behind the hidden button.
    levelEndNodes.doubleCoin->stopAllActions();
    levelEndNodes.rewardCoins->setString(Format("%d", levelProgress * 2));
    levelEndNodes.doubleCoin->setVisible(false);
    // Next moves to the panel's middle, as the button beside it is gone.
    levelEndNodes.next->setPosition(Vec2(230, 60));
    levelCompletePopup->setTag(PopupTagState::Open);
}

// ---- Level failed -------------------------------------------------------------------------------------

void PopupManager::ShowLevelFailed(int) {
    // The life is taken as the popup is shown, not at Retry, so leaving the game at this point
    // does not save it.
    Storage::SetLife(Storage::GetTotalLife() - 1);

    // The progress comes from levelProgress, and the int argument goes unused, so the field has to
    // be right before this call.
    const int target = LevelManager::GetLevelTarget(LEVEL);
    levelEndNodes.failedTargetIcon->setTexture(TargetIconOf(LevelManager::GetLevelType(LEVEL)));
    levelEndNodes.failedLabel->setString(Format("%d/%d", levelProgress, target));
    // A fill still running from an earlier showing would overwrite the reset to 0, so it is
    // stopped first. With 6 reached out of 8 the label reads 6/8 and the bar grows from empty to
    // PercentOf(6, 8) in 0.3 seconds.
    levelEndNodes.failedBar->stopAllActions();
    levelEndNodes.failedBar->setPercentage(0.0f);
    levelEndNodes.failedBar->runAction(ProgressTo::create(0.3f, PercentOf(levelProgress, target)));
    sfx::Play("levelfailed.mp3");

    Opening opening;
    opening.moveToCentre = false;
    opening.hasMiddleStep = false;
    Open(levelFailedPopup, std::move(opening));
}
