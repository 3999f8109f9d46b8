// The level map's first-time hints: the play popup's upgrade and booster tutorials and the
// spotlights on the shop, daily-reward and lucky-spin buttons.
#include "screens/LevelScreen.h"

#include "engine/core/Action.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "screens/LevelScreenShared.h"
#include "screens/PopupManager.h"

using namespace engine;
using namespace levelmap;

// Decides from the levels done and the keys held which first-time hint is due, locks the map and
// leads the player to the right button. The play popup tutorials start in StartPlayPopupTutorial;
// the spotlight steps are queued by ScheduleHintStep and drawn by ShowIndication. A side-button
// hint ends in FinishSideHint, which takes the hintKind that ShowIndication left and opens the
// matching scene. The side buttons, levelsDone, totalKeys and popupLayer must be set up before
// this runs.
void LevelScreen::StartFirstTimeHints() {
    // Each is offered on every build of the level page until the screen that finishes it saves its
    // key.
    if (page != Page::Levels) return;
    if (TRUCKNO == 1) {
        struct BoosterTutorial {
            int levelsDone;
            const char* key;
            bool foodHint;
        };
        static constexpr BoosterTutorial kBoosters[] = {{7, savedkey::kHintBoost1, true},
                                                        {13, savedkey::kHintBoost2, true},
                                                        {16, savedkey::kHintBoost3, false}};
        if (levelsDone == 4 && !Storage::Hints::IsDone(savedkey::kHintUpgrade)) {
            HINT_UPGRADE_SHOW = true;
            // Stage 1 of the upgrade tutorial. onEnter moves the spotlight on to Play only once it
            // finds 2 here with HINT_UPGRADE_SHOW still set.
            HINT_UPGRADE = 1;
            StartPlayPopupTutorial(5);
            // Play waits until the upgrade screen has been seen.
            popupLayer->playPopupPlayButton->setOpacity(200);
            ScheduleHintStep(1);
        } else {
            for (const BoosterTutorial& tutorial : kBoosters) {
                // The count must match exactly: with 7 levels done the tutorial opens level 8, but
                // with 8 done it no longer comes up, even if its key was not saved.
                if (levelsDone != tutorial.levelsDone || Storage::Hints::IsDone(tutorial.key)) continue;
                HINT_BOOSTER_SHOW = true;
                if (tutorial.foodHint) HINT_BOOSTERFOOD_SHOW = true;
                StartPlayPopupTutorial(tutorial.levelsDone + 1);
                break;
            }
        }
    }

    struct SideHint {
        int keys;
        const char* key;
        int step;
    };
    static constexpr SideHint kSideHints[] = {
        {1, savedkey::kHintShop, 3}, {2, savedkey::kHintDaily, 4}, {3, savedkey::kHintSpin, 5}};
    for (const SideHint& hint : kSideHints) {
        // The key counts differ, so at most one row matches. Its button is one that
        // BuildSideButtons leaves in place at that count: at 2 keys the daily reward is on screen
        // while the spin is still parked.
        if (totalKeys != hint.keys || Storage::Hints::IsDone(hint.key)) continue;
        DisableTouch();
        ScheduleHintStep(hint.step);
    }
}

void LevelScreen::StartPlayPopupTutorial(int level) {
    DisableTouch();
    // LEVEL is a global level number. The truck's own number can be used as it is because the
    // tutorials run for truck 1 only, whose levels are numbered from 1.
    LEVEL = level;
    popupLayer->ShowPlayPopup();
    // Should the tutorial end without starting the level (no lives left, and the play popup closed
    // after the energy popup), the map takes its touches back.
    LockForPopup();
}

void LevelScreen::ScheduleHintStep(int step) {
    background->runAction(DelayedCall::create(0.3f, [this, step] { ShowIndication(step); }));
}

// Steps 1 and 2 use fixed places for the play popup's buttons. Steps 3 to 5 read the side button's
// position when they run, so a moved button takes its spotlight along: a shop button at y 600 is
// lit at y 650.
void LevelScreen::ShowIndication(int step) {
    Vec2 at;
    SkeletonNode* sideButton = nullptr;
    switch (step) {
    case 1:
        at = Vec2(384, 70);
        break;
    case 2:
        at = Vec2(660, 70);
        break;
    case 3:
        sideButton = sideButtons[Shop];
        at = sideButton->getPosition() + Vec2(0, 50);
        hintKind = ShopHint;
        break;
    case 4:
        sideButton = sideButtons[DailyReward];
        at = sideButton->getPosition() + Vec2(0, 60);
        hintKind = DailyHint;
        break;
    case 5:
        sideButton = sideButtons[LuckySpin];
        at = sideButton->getPosition() + Vec2(0, 60);
        hintKind = SpinHint;
        break;
    default:
        return;
    }
    // Only side-button hints need the catcher. Opacity 255 arms it again after FinishSideHint has
    // set 254.
    if (sideButton != nullptr) {
        hintTapCatcher->setPosition(at);
        hintTapCatcher->setOpacity(255);
    }
    // A zoom left from an earlier step would go on changing the scale set below, so it is stopped
    // first.
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    spotlight->runAction(ScaleTo::create(0.2f, 1.0f));
    Gen.SetScaleInstruction(this, at, 0.2f);
}

void LevelScreen::ParkSpotlight() {
    spotlight->stopAllActions();
    spotlight->setPosition(ParkPosition);
}

void LevelScreen::FinishSideHint() {
    // The catcher answers once.
    hintTapCatcher->setOpacity(254);
    sfx::Play("CMNClick.mp3");
    Gen.ClearInstruction(this);
    // Kept in a local because hintKind is cleared before the switch chooses the scene.
    const int kind = hintKind;
    hintKind = NoHint;
    // Runs when the button's pulse calls back, so the spotlight stays on the button until then.
    // The pulse callbacks hold their own copy, as this local is gone by that time.
    auto done = [this] {
        hintTapCatcher->setPosition(ParkPosition);
        ParkSpotlight();
    };
    switch (kind) {
    case ShopHint:
        press::PressPulse(sideButtons[Shop], [this, done] {
            PSCENENO = 1;
            PURCHASE_TYPE = 1;
            HINT_SHOP_SHOW = true;
            done();
            PushAndUnlock(SceneId::Shop, -1.0f);
        });
        break;
    case DailyHint:
        // The shop and daily-reward hints both push SceneId::Shop; PSCENENO, 1 or 2, is what tells
        // them apart.
        PSCENENO = 2;
        press::PressPulse(sideButtons[DailyReward], [this, done] {
            HINT_DAILY_SHOW = true;
            done();
            PushAndUnlock(SceneId::Shop, -1.0f);
        });
        break;
    case SpinHint:
        HINT_SPIN_SHOW = true;
        press::PressPulse(sideButtons[LuckySpin], [this, done] {
            done();
            PushAndUnlock(SceneId::LuckySpin, 0.3f);
        });
        break;
    default:
        break;
    }
}
