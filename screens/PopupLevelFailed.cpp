/*
 * Shows a lost level and charges for it. Build lays out the panel with neutral contents, and Show
 * takes the life, fills in the icon, label and bar from the layer's levelProgress and the current
 * LEVEL, then opens the panel. Both values must be set before Show runs. Retry does not restart
 * the level itself but calls LeaveFinishedLevel, which the level-complete popup uses too.
 */
#include "screens/PopupLevelFailed.h"

#include "screens/PopupCommon.h"
#include "screens/PopupLevelComplete.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

namespace {

// Anything below 1 uses icon 1, and Likes uses 4 whatever its own value is; other types are their
// own icon number.
std::string TargetIconOf(int levelType) {
    // Likes have the fourth icon; the third is the clock.
    return Format("CMN_PlayPop_TIcon%d.png", levelType == LevelType::Likes ? 4
                                             : levelType < 1               ? 1
                                                                           : levelType);
}

} // namespace

void LevelFailedPopup::Build() {
    MakePanel("CMN_LF_Popup.png");
    retry = Gen.GetSprite(panel, 1.0f, "CMN_LF_PopRetry.png", Vec2(230, 60), 3);
    Route(LevelFailedRoute)
        .Add()
        .On({retry}, [this] { Press(retry, PressSound::Click, true, [] { LeaveFinishedLevel(); }); })
        .Live();
    AddRays();
    Gen.GetSpineAnimation(panel, 0.5f, "KPW_popop_1", Vec2(230, 198), "Sad_1", 1);
    Sprite* progress = Gen.GetSprite(panel, 1.0f, "CMN_LF_PopRew.png", Vec2(230, 185), 2);
    targetIcon = Gen.GetSprite(progress, 1.0f, "CMN_PlayPop_TIcon1.png", Vec2(50, 60));
    Sprite* barBack = Gen.GetSprite(progress, 1.0f, "CMN_LF_Proback.png", Vec2(202, 60));
    bar = Gen.GetHorizontalProgress(barBack, 1.0f, "CMN_LF_Probar.png", Gen.GetCenter(barBack));
    label = MakeLabel(progress, "0/0", Vec2(202, 25), 28, Color3B::white());
    label->enableOutline(Color4B(kNumberBrown, 255), 2);
}

void LevelFailedPopup::Show() {
    // Runs on each call, so showing the popup twice for one loss would take two lives.
    Storage::SetLife(Storage::GetTotalLife() - 1);

    const int progress = layer.levelProgress;
    const int target = LevelManager::GetLevelTarget(LEVEL);
    targetIcon->setTexture(TargetIconOf(LevelManager::GetLevelType(LEVEL)));
    label->setString(Format("%d/%d", progress, target));
    // The old fill is stopped before the reset, or it would go on moving the bar away from 0.
    bar->stopAllActions();
    bar->setPercentage(0.0f);
    bar->runAction(ProgressTo::create(0.3f, PercentOf(progress, target)));
    sfx::Play("levelfailed.mp3");

    Opening opening;
    opening.moveToCentre = false;
    opening.hasMiddleStep = false;
    Open(std::move(opening));
}

} // namespace popup
