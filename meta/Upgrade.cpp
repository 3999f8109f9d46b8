/*
 * Builds the upgrade screen from the grid, the popup and the lesson, and decides which of them a
 * tap reaches. An item tap goes through the touch table to PressItem and TapItem, which record the
 * selection in the offer at once and open the popup or the lock note a moment later; the popup
 * answers through the hooks set in BuildPopup. Tags carry shared state: 1 on an item means
 * unlocked, and 1 on the close button means ready. Once a close has set touchLock, it stays set
 * until the scene is popped.
 */
#include "meta/Upgrade.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "meta/MetaCommon.h"
#include "meta/UpgradeTables.h"
#include "screens/PopupManager.h"

using namespace engine;
using upgrade::kApplianceTab;
using upgrade::kFoodTab;

namespace {

constexpr const char* kCheckPopClose = "CheckPopClose";

} // namespace

Upgrade::Upgrade() = default;
Upgrade::~Upgrade() = default;

Scene* Upgrade::createScene() {
    return GameScene::create(Upgrade::create());
}

Upgrade* Upgrade::create() {
    return makeInit<Upgrade>();
}

// ---- Building -------------------------------------------------------------------------------------------

bool Upgrade::init() {
    InstallInput();
    // Scaled like every scene, but the layout offsets stay those of the scene below.
    if (iPhone5)
        setScaleX(DeviceScale);
    else
        setScale(DeviceScale);

    // Comes before the building calls below: BuildItems and ShowUnlocked loop over the counts set
    // here, and the lesson is given the grid's truck.
    grid.ForTruck(TRUCKNO);
    actionRunner = Gen.GetSprite(this, 1.0f, "Up_BG.png", Vec2(512.0f, 384.0f));
    // The tab filter below tests for exactly 0, so the tag is set before the first tap can arrive.
    actionRunner->setTag(0);
    const float tabY = static_cast<float>(ChangeY) + 710.0f;
    grid.BuildTabs(this, actionRunner, tabY, touches.Slot(ScreenRoute).Slot(TabsGroup).Ending().When([this] {
        return actionRunner->getTag() == 0 && offer.Settled() && !UpgradeTutorial::Running();
    }));
    panels = BuildCounterPanels(this);
    // Appliances before foods, each in its order, while no popup or tooltip is up.
    taps::Group& items =
        touches.Slot(ScreenRoute).Slot(ItemsGroup).Ending().When([this] { return offer.Settled(); });
    for (int tab : {kApplianceTab, kFoodTab})
        grid.BuildItems(this, tab, items, [this](int t, int item) { return PressItem(t, item); });
    BuildCloseButton(tabY);
    grid.BuildTooltip(this);
    BuildPopup();
    // Needs the item nodes, which start with tag 0, so it follows both BuildItems calls.
    grid.ShowUnlocked();

    popupLayer = PopupManager::create();
    if (popupLayer) addChild(popupLayer, 10);
    tutorial.Build(this, grid.Truck(), closeButton);

    // The lesson starts on a food, so the foods are laid out directly. Going around SwitchTo
    // avoids its click sound and button pulse.
    if (LEVEL == 5 && HINT_UPGRADE == 1) {
        Show_Items(kFoodTab);
        grid.SetTabLook(kFoodTab, true);
        grid.SetTabLook(kApplianceTab, false);
        meta::After(actionRunner, 0.1f, [this] { ShowIndication(1); });
    }
    return true;
}

void Upgrade::InstallInput() {
    InstallSceneInput(
        this, [this](Touch& touch) { return OnTouchBegan(touch); }, [this](int key) { OnKeyReleased(key); });
}

void Upgrade::BuildCloseButton(float y) {
    // Starts at scale 0 and tag 0. After a delay of 1.0 s and a growth of 0.5 s the tag becomes 1,
    // so the button takes no tap during the first 1.5 s.
    closeButton = Gen.GetSprite(this, 0.0f, "Purchase_Close.png", Vec2(1100.0f, y));
    closeButton->setTag(0);
    touches.Slot(ScreenRoute)
        .Slot(CloseGroup)
        .On({closeButton}, [this] { return PressClose(); })
        .When([this] { return closeButton->getTag() == 1; });
    closeButton->runAction(Sequence::create(DelayTime::create(1.0f),
                                            EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                            CallFunc::create([this] { closeButton->setTag(1); })));
}

// The popup's steps of the lesson and its not-enough popup belong to the screen.
void Upgrade::BuildPopup() {
    UpgradeOffer::Hooks hooks;
    hooks.press = [this] { return PressUpgrade(); };
    hooks.closable = [] { return !UpgradeTutorial::Running(); };
    hooks.shown = [this] {
        if (UpgradeTutorial::Running()) meta::After(actionRunner, 0.1f, [this] { ShowIndication(2); });
        // Saved in or out of the lesson, and written only once.
        if (!Storage::Hints::IsDone(savedkey::kHintUpgrade)) Storage::Hints::SetDone(savedkey::kHintUpgrade);
    };
    hooks.shortOfCoins = [this] {
        // Interval 0 runs the check every frame. It watches the popup layer's node because
        // ShowNotEnoughPopup is given no callback here.
        schedule([this](float dt) { CheckPopClose(dt); }, 0.0f, kCheckPopClose);
        if (popupLayer) popupLayer->ShowNotEnoughPopup(2);
    };
    hooks.bought = [this] {
        if (UpgradeTutorial::Running()) meta::After(actionRunner, 0.1f, [this] { ShowIndication(3); });
    };
    offer.Build(this, actionRunner, grid, panels, touches.Slot(PopupRoute), std::move(hooks));
}

void Upgrade::IntroPosition(int side) {
    tutorial.Place(side);
}

// ---- Items and their numbers ---------------------------------------------------------------------------

std::string Upgrade::GetName(int item) const {
    return offer.NameOf(item);
}

int Upgrade::GetAppPrices(int item) const {
    // Prices the step above the saved level. GetFoodUpgradePrices, in contrast, takes the level
    // from its caller.
    return grid.PriceOf(kApplianceTab, item);
}

int Upgrade::GetFoodPrices(int item) const {
    return grid.PriceOf(kFoodTab, item);
}

int Upgrade::GetAppSpace(int item, int level) const {
    return upgrade::ApplianceSlots(grid.Truck(), item, level);
}

int Upgrade::GetAppTime(int item, int level) const {
    return upgrade::ApplianceTime(grid.Truck(), item, level);
}

int Upgrade::GetFoodUpgradePrices(int item, int level) const {
    return upgrade::FoodCoins(grid.Truck(), item, level);
}

void Upgrade::Show_Items(int tab) {
    grid.LayOut(tab);
}

// ---- On stage --------------------------------------------------------------------------------------------

void Upgrade::onEnter() {
    Layer::onEnter();
    // Coins bought in a shop pushed from the not-enough popup show at once.
    panels.Refresh();
}

// ---- Touches and the back key ----------------------------------------------------------------------------

bool Upgrade::CanTouch(int code) {
    // Not a plain query: an accepted code uses up the lesson's step. PressUpgrade therefore looks
    // with Awaits first and calls this only when the player can pay.
    return tutorial.Take(code);
}

bool Upgrade::OnTouchBegan(Touch& touch) {
    // The touch is still claimed while locked, but dropped, so nothing reacts during the closing
    // animation.
    if (touchLock) return true;
    const Vec2 world = touch.getLocation();
    touches.Dispatch({world, world});
    return true;
}

taps::Result Upgrade::PressUpgrade() {
    if (UpgradeTutorial::Running()) {
        if (!tutorial.Awaits(kCodeUpgrade)) return taps::Result::Declined;
        // Compared before offer.Press(), so the balance is the one the tap was made with. With a
        // price of 100, a balance of 100 uses up the step, while 99 only hides the pointer.
        if (Storage::GetTotalCoin() >= offer.Price())
            CanTouch(kCodeUpgrade);
        else
            tutorial.Hide(); // kept for when the not-enough popup has closed
    }
    offer.Press();
    return taps::Result::Taken;
}

taps::Result Upgrade::PressItem(int tab, int item) {
    // The tab is tested before CanTouch, so an appliance with the same number as the awaited food
    // cannot use up the step.
    if (UpgradeTutorial::Running()) {
        // Only the food the step points at; the gate clears the step. Refused, the touch goes on
        // to the close button.
        if (tab != kFoodTab || !CanTouch(item)) return taps::Result::Declined;
    }
    TapItem(tab, item);
    return taps::Result::Taken;
}

void Upgrade::TapItem(int tab, int item) {
    Sprite* sprite = grid.Item(tab, item);
    // Must come before the delayed calls below: they pass no item, and the popup and the lock note
    // read the selection from the offer.
    offer.Select(tab, item);
    // A quick second tap would otherwise leave two scale runs working on the same sprite. ScaleTo
    // is absolute, so the new run still ends at 1.0.
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f),
                                       EaseElasticOut::create(ScaleTo::create(0.5f, 1.0f), 0.3f)));
    // The delays run on actionRunner, where the sprite's stopAllActions cannot cancel them.
    if (sprite->getTag() == 1) {
        sfx::Play("UpgradeUnlock.mp3");
        meta::After(actionRunner, 0.4f, [this] { ShowUpgradePopup(); });
    } else {
        sfx::Play("UpgradeLocked.mp3");
        meta::After(actionRunner, 0.2f, [this] { ShowOpenPopup(); });
    }
}

taps::Result Upgrade::PressClose() {
    if (!CanTouch(kCodeClose)) return taps::Result::Declined;
    // Tag 2 fails the button's filter, which wants 1, so a second tap cannot pop another scene.
    closeButton->setTag(2);
    sfx::Play("ClosePop.mp3");
    touchLock = true;
    press::PressPulse(closeButton, [] {
        // init() starts the lesson only at 1, so after this it does not start again.
        HINT_UPGRADE = 2;
        Director::getInstance()->popScene();
    });
    return taps::Result::Taken;
}

void Upgrade::OnKeyReleased(int key) {
    if (key != KeyCode::Back || touchLock || offer.IsOpen() || UpgradeTutorial::Running()) return;
    // Set before the delay, so a second back key within the 0.2 s cannot pop the scene below as
    // well.
    touchLock = true;
    meta::After(actionRunner, 0.2f, [] { Director::getInstance()->popScene(); });
}

// ---- Tooltip and popup ------------------------------------------------------------------------------------

void Upgrade::ShowOpenPopup() {
    // No popup opens for a locked item, so the offer is settled here; the tab and item filters
    // both ask for that. The selection is still read on the next line.
    offer.Settle();
    grid.ShowLockNote(offer.Tab(), offer.Item());
}

void Upgrade::ShowUpgradePopup() {
    offer.Open();
}

void Upgrade::CheckPopClose(float) {
    if (popupLayer == nullptr || popupLayer->notEnoughPopup == nullptr) return;
    // Opacity 254 is the sign that the popup has closed. Putting it back to 255 makes the rest run
    // once per closing: the next frame sees 255 and returns.
    if (popupLayer->notEnoughPopup->getOpacity() != 254) return;
    popupLayer->notEnoughPopup->setOpacity(255);
    offer.Ready();
    // The tutorial's UPGRADE step was kept when the coins were short: show it again.
    if (UpgradeTutorial::Running() && tutorial.Awaits(kCodeUpgrade) && offer.IsOpen()) ShowIndication(2);
}

// ---- Tutorial ---------------------------------------------------------------------------------------------

void Upgrade::ShowIndication(int step) {
    // init() asks for step 1, the shown hook for 2 and the bought hook for 3, each after 0.1 s;
    // CheckPopClose may ask for 2 again.
    tutorial.Show(step);
}
