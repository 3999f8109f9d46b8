// The kitchen's HUD nodes: build, booster indicators and the progress readout.
#include "kitchens/KitchenHud.h"
#include "kitchens/KitchenShared.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Readout.h"
#include "foundation/Storage.h"

using namespace engine;
using kitchenshared::kFont;
using readout::Format;

// Creates the HUD nodes under the layer and keeps pointers to those that change later, so Build
// must run before ShowProgress can be used. The top row hangs from one height, 722 plus ChangeY,
// while ChangeX shifts the pause button, the booster buttons and the indicators sideways. The
// booster indicators are created at scale 0 and stay unseen until StartBoosterIndicator animates
// them. Counts and progress are pushed in by callers; nothing here watches the game state after
// the build.
void KitchenHud::Build(Node* layer, const HudLevel& shown) {
    const float top = 722.0f + static_cast<float>(ChangeY);
    const float cx = static_cast<float>(ChangeX);
    BuildButtons(layer, shown, top, cx);
    BuildIndicators(layer, top, cx);
    BuildCounters(layer, shown, top);
    BuildCombo(layer, top);
}

void KitchenHud::BuildButtons(Node* layer, const HudLevel& shown, float top, float cx) {
    restartButton = Gen.GetSprite(layer, 1.0f, "Kitchen_Restart.png", ParkPosition, 8);
    pauseButton = Gen.GetSprite(layer, 1.0f, "Kitchen_Pause.png", Vec2(975.0f + cx, top - 10.0f), 8);
    cupcakeButton = BoosterButton(layer, "CMN_CupIcon.png", 560.0f, cx, cupcakeCount, cupcakeLock,
                                  Storage::GetBoostCupCake(), shown.cupcakeOpen);
    autoServeButton = BoosterButton(layer, "Kitchen_AutoServe.png", 470.0f, cx, autoServeCount, autoServeLock,
                                    Storage::GetBoostAutoServe(), shown.autoServeOpen);
}

// Fills the caller's count and lock pointers as well as returning the button. Both nodes are
// children of the button, so they move with it, and their positions are relative to it.
Sprite* KitchenHud::BoosterButton(Node* layer, const char* image, float y, float cx, Label*& count,
                                  Sprite*& lock, int saved, bool unlocked) {
    Sprite* button = Gen.GetSprite(layer, 1.0f, image, Vec2(-60.0f - cx, y), 8);
    count = Gen.createLabel(button, "", kFont, Vec2(52.0f, 8.0f), 24.0f, Color3B(255, 255, 255), 1);
    SetBoosterLabel(count, saved);
    lock = Gen.GetSprite(button, 1.0f, "Kitchen_Lock.png", Vec2(32.0f, 32.0f), 2);
    lock->setVisible(!unlocked);
    // An opacity of 254 looks the same as 255, yet it can be read back to tell a locked button
    // from an open one. The visible sign of the lock is the sprite above.
    button->setOpacity(unlocked ? 255 : 254);
    return button;
}

void KitchenHud::BuildIndicators(Node* layer, float top, float cx) {
    static const char* const kIndicator[3] = {"CMN_PlayPop_BoostI1N.png", "CMN_PlayPop_BoostI2N.png",
                                              "CMN_PlayPop_BoostI3N.png"};
    for (int i = 0; i < 3; ++i) {
        // The icons stand 70 apart, at x 80, 150 and 220 before the shift by cx.
        boosterIndicator[static_cast<std::size_t>(i)] = Gen.GetSprite(
            layer, 0.0f, kIndicator[i], Vec2(80.0f + 70.0f * static_cast<float>(i) - cx, top), 8);
    }
}

void KitchenHud::BuildCounters(Node* layer, const HudLevel& shown, float top) {
    hudPanel = Gen.GetSprite(layer, 1.0f, "Kitchen_Hud.png", Vec2(560.0f, top), 7);
    // Likes levels use icon number 4; for the other types the type's own value picks the image, so
    // a new level type needs an image of that number.
    const int shownType = shown.levelType == LevelType::Likes ? 4 : shown.levelType;
    targetIcon =
        Gen.GetSprite(layer, 0.6f, Format("CMN_PlayPop_TIcon%d.png", shownType), Vec2(440.0f, top), 8);
    progressBar = Gen.GetHorizontalProgress(layer, 1.0f, "Kitchen_ProBar.png", Vec2(530.0f, top));
    progressBar->setLocalZOrder(8);
    progressBar->setPercentage(0.0f);
    // Order 9 keeps the text above the bar, which was set to 8 and shares its position.
    progressLabel = Gen.createLabel(layer, Format("%d/%d", 0, shown.levelTarget), kFont, Vec2(530.0f, top),
                                    22.0f, Color3B(255, 255, 255), 9);
    customerIcon = Gen.GetSprite(layer, 0.6f, "CMNCustomerIcon.png", Vec2(640.0f, top), 8);
    // The format pads to two digits, so 7 customers read "07".
    customersLabel = Gen.createLabel(layer, Format("%.2d", shown.totalCustomers), kFont, Vec2(680.0f, top),
                                     24.0f, Color3B(255, 255, 255), 8);
    // The clock shares its position with the customer count, so only one of the two labels should
    // be visible at a time. It starts hidden and empty.
    timeLabel = Gen.createLabel(layer, "", kFont, Vec2(680.0f, top), 24.0f, Color3B(255, 255, 255), 8);
    timeLabel->setVisible(false);
    extraTargetIcon = Gen.GetSprite(layer, 0.6f, "Kitchen_ExtraTarget.png", Vec2(740.0f, top), 8);
    extraTargetIcon->setVisible(shown.extraTarget);
}

void KitchenHud::BuildCombo(Node* layer, float top) {
    comboLabel = Gen.createLabel(layer, "0", kFont, Vec2(300.0f, top), 28.0f, Color3B(255, 255, 255), 8);
    // The caption never changes, so no pointer to it is kept, unlike the number above it and the
    // bar below.
    Gen.createLabel(layer, "COMBO", kFont, Vec2(300.0f, top - 25.0f), 18.0f, Color3B(255, 255, 255), 8);
    comboBar = Gen.GetHorizontalProgress(layer, 1.0f, "Kitchen_ComboBar.png", Vec2(300.0f, top - 45.0f));
    comboBar->setLocalZOrder(8);
    comboBar->setPercentage(0.0f);
}

void KitchenHud::StartBoosterIndicator(int index) {
    Sprite* icon = boosterIndicator[static_cast<std::size_t>(index)];
    if (icon == nullptr) return;
    // Stopping the old actions and returning to scale 0 lets the pop-in start from the same point
    // however often this is called.
    icon->stopAllActions();
    icon->setScale(0.0f);
    FiniteTimeActionPtr loop;
    // The pulse rounds differ in length so that the icons do not beat together: 0.6 + 2.0 = 2.6 s
    // for index 0, 0.8 + 0.6 + 1.4 = 2.8 s for index 1 and 3.2 s for index 2.
    if (index == 0) {
        loop = Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f),
                                DelayTime::create(2.0f));
    } else {
        loop = Sequence::create(DelayTime::create(0.8f), ScaleTo::create(0.3f, 1.2f),
                                ScaleTo::create(0.3f, 1.0f), DelayTime::create(index == 1 ? 1.4f : 1.8f));
    }
    icon->runAction(Sequence::create(DelayTime::create(0.5f),
                                     EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                     RepeatForever::create(loop)));
}

void KitchenHud::ShowProgress(int progress, int target) {
    progressLabel->setString(Format("%d/%d", progress, target));
    // The text jumps to the new value while the bar glides for 0.3 s. Stopping the previous glide
    // first keeps two quick updates from driving the bar at once.
    progressBar->stopAllActions();
    progressBar->runAction(ProgressTo::create(0.3f, readout::PercentOf(progress, target)));
}

void KitchenHud::SetBoosterLabel(Label* label, int count) {
    if (label == nullptr) return;
    // A count of 0 or less shows an enlarged "+", while 3 shows "3" at normal size. Both branches
    // set the scale because the same label switches between the two forms.
    if (count <= 0) {
        label->setString("+");
        label->setScale(1.5f);
    } else {
        label->setString(Format("%d", count));
        label->setScale(1.0f);
    }
}
