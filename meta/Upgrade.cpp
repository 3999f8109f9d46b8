#include "meta/Upgrade.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/GuidePanel.h"
#include "foundation/Press.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "meta/MetaCommon.h"
#include "meta/UpgradeTables.h"
#include "screens/PopupManager.h"

#include <algorithm>
#include <initializer_list>

using namespace engine;
using meta::Format;
using upgrade::ApplianceKind;
using upgrade::kApplianceTab;
using upgrade::kFoodTab;

namespace {

constexpr int kLive = 255;
constexpr int kCurrentTab = 254;
constexpr int kDimmed = 200;
constexpr const char* kPopupFont = "fonts/Berlin Sans FB Demi Bold.ttf";
constexpr Color3B kCream{252, 233, 207};
constexpr Color4B kBrownOutline{140, 58, 25, 255};
constexpr const char* kCheckPopClose = "CheckPopClose";

std::string TabImage(int tab, bool current) {
    return Format(current ? "Up_type%ds.png" : "Up_type%d.png", tab);
}

std::string ItemImage(int truck, int tab, int item) {
    return Format(tab == kApplianceTab ? "Up_T%dA%d.png" : "Up_T%dF%d.png", truck, item);
}

// The popup's stars: the bought level (0..3, a saved level above the table as 3), or 3 when full.
std::string StarsImage(int level, bool full) {
    return Format("Up_PopStar%d.png", full ? 3 : std::clamp(level, 0, 3));
}

Label* EffectLabel(Node* parent, Vec2 pos, Color3B colour, Color4B outline) {
    Label* label = Gen.createLabel(parent, "", kPopupFont, pos, 38.0f, colour, 1);
    label->enableOutline(outline, 2);
    return label;
}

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

    truck = TRUCKNO;
    appCount = static_cast<int>(upgrade::Items(truck, kApplianceTab).size());
    foodCount = static_cast<int>(upgrade::Items(truck, kFoodTab).size());
    selectedItem = 0;
    upgradePopupOpen = false;

    actionRunner = Gen.GetSprite(this, 1.0f, "Up_BG.png", Vec2(512.0f, 384.0f));
    actionRunner->setTag(0);
    const float tabY = static_cast<float>(ChangeY) + 710.0f;
    BuildTabs(tabY);
    panels = BuildCounterPanels(this);
    BuildItems(kApplianceTab);
    BuildItems(kFoodTab);
    BuildCloseButton(tabY);

    tooltip = Gen.GetSprite(this, 0.0f, "CMN_ThtPop.png", ParkPosition);
    tooltip->setAnchorPoint(Vec2(0.5f, 0.0f));
    tooltipLabel = Gen.createLabel(tooltip, "", meta::kFont, Vec2(Gen.GetCenter(tooltip).x, 40.0f), 18.0f,
                                   meta::kTextBrown, 1);

    upgradeDim = Gen.GetSprite(this, 1.0f, "BlackBg.png", Vec2(512.0f, 384.0f));
    upgradeDim->setOpacity(0);
    upgradeDim->setTag(0);
    BuildPopup();

    for (int tab : {kApplianceTab, kFoodTab}) {
        const int count = CountOf(tab);
        for (int item = 1; item <= count; ++item) {
            const upgrade::Item* def = upgrade::FindItem(truck, tab, item);
            if (LEVEL > def->unlockLevel) NodesOf(tab, item)->sprite->setTag(1);
            ShowGridState(tab, item);
        }
    }

    popupLayer = PopupManager::create();
    if (popupLayer) addChild(popupLayer, 10);
    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    BuildIntroPanel();

    if (LEVEL == 5 && HINT_UPGRADE == 1) {
        Show_Items(kFoodTab);
        tabButtons[1]->setTexture(TabImage(2, true));
        tabButtons[1]->setOpacity(kCurrentTab);
        tabButtons[0]->setTexture(TabImage(1, false));
        tabButtons[0]->setOpacity(kLive);
        meta::After(actionRunner, 0.1f, [this] { ShowIndication(1); });
    }
    return true;
}

void Upgrade::InstallInput() {
    InstallSceneInput(
        this, [this](Touch& touch) { return OnTouchBegan(touch); }, [this](int key) { OnKeyReleased(key); });
}

void Upgrade::BuildTabs(float y) {
    tabButtons[0] = Gen.GetSprite(this, 1.0f, TabImage(1, true), Vec2(362.0f, y), 0, kCurrentTab);
    tabButtons[1] = Gen.GetSprite(this, 1.0f, TabImage(2, false), Vec2(662.0f, y));
    taps::Group& tabs = touches.Slot(ScreenRoute).Slot(TabsGroup).Ending().When([this] {
        return actionRunner->getTag() == 0 && upgradeDim->getTag() == 0 && !InTutorial();
    });
    for (int tab : {kApplianceTab, kFoodTab})
        tabs.On({tabButtons[tab - 1]}, [this, tab] { SwitchTab(tab); }).Live();
}

void Upgrade::BuildCloseButton(float y) {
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

void Upgrade::BuildItems(int tab) {
    const int count = CountOf(tab);
    // Appliances before foods, each in its order, while no popup or tooltip is up.
    taps::Group& items = touches.Slot(ScreenRoute).Slot(ItemsGroup).Ending().When([this] {
        return upgradeDim->getTag() == 0;
    });
    for (int item = 1; item <= count; ++item) {
        const upgrade::Item* def = upgrade::FindItem(truck, tab, item);
        ItemNodes& n = *NodesOf(tab, item);
        n.sprite = Gen.GetSprite(this, 1.0f, ItemImage(truck, tab, item),
                                 tab == kApplianceTab ? def->grid : ParkPosition);
        items.On({n.sprite}, [this, tab, item] { return PressItem(tab, item); });
        n.sprite->setTag(0);
        const float centreX = Gen.GetCenter(n.sprite).x;
        n.button = Gen.GetSprite(n.sprite, 1.0f, "Up_PurchaseBtn.png", Vec2(centreX, 0.0f), 1);
        if (tab == kApplianceTab) n.button->setTag(static_cast<int>(def->kind));
        n.price = Gen.createLabel(n.button, "", meta::kFont, Vec2(80.0f, 29.0f), 28.0f, Color3B::white(), 1);
        n.price->enableOutline(Color4B(65, 128, 53, 255), 2);
        n.price->setVisible(false);
        n.badge = Gen.GetSprite(n.sprite, 1.0f, "UpRecmnd.png", Vec2(centreX, 40.0f), 2);
        n.badge->setVisible(false);

        const float d = RandomGenerator::getInstance().randomReal(1.1f, 2.9f);
        n.badge->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(d), RotateTo::create(0.1f, -2.0f), RotateTo::create(0.2f, 2.0f),
            RotateTo::create(0.1f, 0.0f), RotateTo::create(0.1f, -2.0f), RotateTo::create(0.2f, 2.0f),
            RotateTo::create(0.1f, 0.0f))));
        n.badge->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(d), ScaleTo::create(0.4f, 1.05f), ScaleTo::create(0.4f, 1.0f))));
    }
}

void Upgrade::BuildPopup() {
    upgradePopup = Gen.GetSprite(this, 0.0f, "Up_mainpop.png", Vec2(512.0f, 384.0f));
    upgradePopup->setTag(0);
    taps::Group& popup =
        touches.Slot(PopupRoute).When([this] { return upgradePopupOpen; }).Exclusive().Add().When([this] {
            return upgradePopup->getTag() == 1;
        });
    upgradeButton = Gen.GetSprite(upgradePopup, 1.0f, "Up_upbtn.png", Vec2(250.0f, 80.0f), 1);
    popup.On({upgradeButton}, [this] { return PressUpgrade(); }).Live();
    popupTitle = Gen.createLabel(upgradePopup, "UPGRADE", kPopupFont, Vec2(250.0f, 575.0f), 38.0f, kCream, 1);
    popupTitle->enableOutline(Color4B(181, 97, 63, 255), 4);
    itemNameLabel =
        Gen.createLabel(upgradePopup, "", kPopupFont, Vec2(245.0f, 490.0f), 32.0f, Color3B(140, 80, 25), 1);

    Sprite* back = Gen.GetSprite(upgradePopup, 1.0f, "Up_PopBack.png", Vec2(250.0f, 345.0f), 1);
    effects.coin = Gen.GetSprite(back, 1.0f, "Up_PopCoinP.png", Vec2(300.0f, 135.0f), 1);
    effects.coinFrom = EffectLabel(effects.coin, Vec2(90.0f, 34.0f), kCream, kBrownOutline);
    effects.coinTo =
        EffectLabel(effects.coin, Vec2(180.0f, 34.0f), Color3B(201, 240, 3), Color4B(83, 139, 10, 255));
    effects.coinArrow = Gen.GetSprite(effects.coin, 1.0f, "Up_PopArrow.png", Vec2(110.0f, 37.0f), 1);
    effects.slot = Gen.GetSprite(back, 1.0f, "Up_PopSpaceP.png", Vec2(300.0f, 55.0f), 1);
    effects.slotLabel = EffectLabel(effects.slot, Vec2(135.0f, 30.0f), kCream, kBrownOutline);
    effects.speed = Gen.GetSprite(back, 1.0f, "Up_PopSpeedP.png", Vec2(300.0f, 135.0f), 1);
    effects.speed->setVisible(false);
    effects.speedFrom = EffectLabel(effects.speed, Vec2(90.0f, 36.0f), kCream, kBrownOutline);
    effects.speedTo = EffectLabel(effects.speed, Vec2(180.0f, 36.0f), kCream, kBrownOutline);
    effects.speedArrow = Gen.GetSprite(effects.speed, 1.0f, "Up_PopArrow.png", Vec2(110.0f, 39.0f), 1);

    itemImage = Gen.GetSprite(upgradePopup, 0.8f, ItemImage(truck > 0 ? truck : 1, kApplianceTab, 1),
                              Vec2(115.0f, 345.0f), 2);
    starsSprite =
        Gen.GetSprite(itemImage, 1.0f, "Up_PopStar0.png", Vec2(Gen.GetCenter(itemImage).x, 10.0f), 1);
    costPanel = Gen.GetSprite(upgradePopup, 1.0f, "Up_mainCpan.png", Vec2(245.0f, 185.0f), 1);
    costLabel = Gen.createLabel(costPanel, "", kPopupFont, Vec2(120.0f, 35.0f), 46.0f, kCream, 1);
    costLabel->enableOutline(kBrownOutline, 2);
    popupClose = Gen.GetSprite(upgradePopup, 0.0f, "CMN_PopClose.png", Vec2(495.0f, 580.0f), 3);
    popupClose->setTag(0);
    popup
        .On({popupClose},
            [this] {
                upgradePopup->setTag(2);
                sfx::Play("ClosePop.mp3");
                press::PressPulse(popupClose, [this] { ClosePopup(); });
            })
        .When([this] { return !InTutorial(); });
}

void Upgrade::BuildIntroPanel() {
    introPanel = Gen.GetSprite(this, 1.0f, "CMN_Intro_Panel.png", ParkPosition, 15);
    introText = Gen.createLabel(introPanel, "Tap On The Breads", meta::kFont, Vec2(383.0f, 118.0f), 28.0f,
                                Color3B::black(), 1);
    introText->setWidth(350.0f);
    introText->setAlignment(TextHAlignment::Center);
    guide = Gen.GetSpineAnimation(introPanel, 0.8f, "KPW_popop_2", Vec2(140.0f, -167.0f), "Happy_3");
}

void Upgrade::IntroPosition(int side) {
    guide_panel::Place(introPanel, guide, introText, side);
}

// ---- Items and their numbers ---------------------------------------------------------------------------

Upgrade::ItemNodes* Upgrade::NodesOf(int tab, int item) {
    return const_cast<ItemNodes*>(static_cast<const Upgrade*>(this)->NodesOf(tab, item));
}

const Upgrade::ItemNodes* Upgrade::NodesOf(int tab, int item) const {
    if (tab == kApplianceTab && item >= 1 && item <= appCount)
        return &appItems[static_cast<std::size_t>(item - 1)];
    if (tab == kFoodTab && item >= 1 && item <= foodCount)
        return &foodItems[static_cast<std::size_t>(item - 1)];
    return nullptr;
}

Sprite* Upgrade::Item(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->sprite : nullptr;
}

Sprite* Upgrade::ItemButton(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->button : nullptr;
}

Label* Upgrade::PriceLabel(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->price : nullptr;
}

Sprite* Upgrade::RecommendBadge(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->badge : nullptr;
}

int Upgrade::CountOf(int tab) const {
    return tab == kApplianceTab ? appCount : tab == kFoodTab ? foodCount : 0;
}

// The saved level read within the item's own table (its top may be below the kitchens' top).
int Upgrade::LevelOf(int tab, int item) const {
    const int level =
        tab == kApplianceTab ? Storage::GetUpgradeAppValue(item) : Storage::GetUpgradeFoodValue(item);
    return std::min(level, upgrade::TopLevel(truck, tab, item));
}

int Upgrade::PriceOf(int tab, int item) const {
    return upgrade::NextLevelPrice(truck, tab, item, LevelOf(tab, item));
}

std::string Upgrade::GetName(int item) const {
    const upgrade::Item* def = upgrade::FindItem(truck, selectedTab, item);
    return def ? std::string(def->name) : std::string();
}

int Upgrade::GetAppPrices(int item) const {
    return PriceOf(kApplianceTab, item);
}

int Upgrade::GetFoodPrices(int item) const {
    return PriceOf(kFoodTab, item);
}

int Upgrade::GetAppSpace(int item, int level) const {
    return upgrade::ApplianceSlots(truck, item, level);
}

int Upgrade::GetAppTime(int item, int level) const {
    return upgrade::ApplianceTime(truck, item, level);
}

int Upgrade::GetFoodUpgradePrices(int item, int level) const {
    return upgrade::FoodCoins(truck, item, level);
}

void Upgrade::ShowGridState(int tab, int item) {
    ItemNodes* n = NodesOf(tab, item);
    if (n == nullptr || n->sprite->getTag() != 1) return; // locked items keep the plain button
    const int price = PriceOf(tab, item);
    if (price <= 0) {
        // Full, or a saved level outside the table: nothing to buy.
        n->button->setTexture("Up_PopStar3.png");
        n->price->setVisible(false);
        n->badge->setVisible(false);
        return;
    }
    n->button->setTexture("Up_PurchaseBtnO.png");
    n->price->setString(Format("%d", price));
    n->price->setVisible(true);
    n->badge->setVisible(true);
}

void Upgrade::Show_Items(int tab) {
    for (int t : {kApplianceTab, kFoodTab}) {
        for (int item = 1; item <= CountOf(t); ++item) NodesOf(t, item)->sprite->setPosition(ParkPosition);
    }
    for (int item = 1; item <= CountOf(tab); ++item)
        NodesOf(tab, item)->sprite->setPosition(upgrade::FindItem(truck, tab, item)->grid);
}

// ---- On stage --------------------------------------------------------------------------------------------

void Upgrade::onEnter() {
    Layer::onEnter();
    // Coins bought in a shop pushed from the not-enough popup show at once.
    panels.Refresh();
}

// ---- Touches and the back key ----------------------------------------------------------------------------

bool Upgrade::InTutorial() const {
    return HINT_UPGRADE == 1;
}

bool Upgrade::CanTouch(int code) {
    if (!InTutorial()) return true;
    if (code != expectedTouchCode) return false;
    Gen.ClearInstruction(this);
    introPanel->setPosition(ParkPosition);
    spotlight->stopAllActions();
    spotlight->setPosition(ParkPosition);
    expectedTouchCode = kCodeNone;
    return true;
}

bool Upgrade::OnTouchBegan(Touch& touch) {
    if (touchLock) return true;
    const Vec2 world = touch.getLocation();
    touches.Dispatch({world, world});
    return true;
}

taps::Result Upgrade::PressUpgrade() {
    if (InTutorial()) {
        if (expectedTouchCode != kCodeUpgrade) return taps::Result::Declined;
        if (Storage::GetTotalCoin() >= PriceOf(selectedTab, selectedItem)) {
            CanTouch(kCodeUpgrade);
        } else {
            // Kept for when the not-enough popup has closed.
            Gen.ClearInstruction(this);
            spotlight->setPosition(ParkPosition);
        }
    }
    sfx::Play("BtnClick.mp3");
    upgradePopup->setTag(2);
    press::PressPulse(upgradeButton, [this] { BuySelected(); });
    return taps::Result::Taken;
}

void Upgrade::SwitchTab(int tab) {
    actionRunner->setTag(1);
    sfx::Play("BtnClick.mp3");
    for (int t : {kApplianceTab, kFoodTab}) {
        tabButtons[t - 1]->setTexture(TabImage(t, false));
        tabButtons[t - 1]->setOpacity(kLive);
    }
    tabButtons[tab - 1]->setTexture(TabImage(tab, true));
    tabButtons[tab - 1]->setOpacity(kCurrentTab);
    press::PressPulse(tabButtons[tab - 1], [this, tab] {
        actionRunner->setTag(0);
        Show_Items(tab);
    });
}

taps::Result Upgrade::PressItem(int tab, int item) {
    if (InTutorial()) {
        // Only the food the step points at; the gate clears the step. Refused, the touch goes on
        // to the close button.
        if (tab != kFoodTab || !CanTouch(item)) return taps::Result::Declined;
    }
    TapItem(tab, item);
    return taps::Result::Taken;
}

void Upgrade::TapItem(int tab, int item) {
    Sprite* sprite = NodesOf(tab, item)->sprite;
    upgradeDim->setTag(1);
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f),
                                       EaseElasticOut::create(ScaleTo::create(0.5f, 1.0f), 0.3f)));
    selectedItem = item;
    selectedTab = tab;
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
    closeButton->setTag(2);
    sfx::Play("ClosePop.mp3");
    touchLock = true;
    press::PressPulse(closeButton, [] {
        HINT_UPGRADE = 2;
        Director::getInstance()->popScene();
    });
    return taps::Result::Taken;
}

void Upgrade::OnKeyReleased(int key) {
    if (key != KeyCode::Back || touchLock || upgradePopupOpen || InTutorial()) return;
    touchLock = true;
    meta::After(actionRunner, 0.2f, [] { Director::getInstance()->popScene(); });
}

// ---- Tooltip and popup ------------------------------------------------------------------------------------

void Upgrade::ShowOpenPopup() {
    upgradeDim->setTag(0);
    const upgrade::Item* def = upgrade::FindItem(truck, selectedTab, selectedItem);
    const Sprite* sprite = Item(selectedTab, selectedItem);
    if (def == nullptr || sprite == nullptr) return;
    tooltip->stopAllActions();
    tooltip->setScale(0.0f);
    tooltip->setVisible(true);
    tooltipLabel->setString(Format("Unlock at level %d", def->unlockLevel));
    tooltip->setPosition(Vec2(sprite->getPositionX(), sprite->getPositionY() + 20.0f));
    tooltip->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3f, 1.5f)),
                                        DelayTime::create(1.0f), Hide::create()));
}

void Upgrade::ShowUpgradePopup() {
    upgradeDim->setTag(0);
    upgradePopupOpen = true;
    const int tab = selectedTab;
    const int item = selectedItem;
    itemImage->setTexture(ItemImage(truck, tab, item));
    itemNameLabel->setString(GetName(item));
    starsSprite->setPosition(Vec2(Gen.GetCenter(itemImage).x, 10.0f));

    const int level = LevelOf(tab, item);
    const int price = PriceOf(tab, item);
    const bool full = price <= 0;
    costLabel->setString(Format("%d", price));
    upgradeButton->setOpacity(kLive);
    popupTitle->setString("UPGRADE");

    FillEffects(level, full);

    starsSprite->setTexture(StarsImage(level, full));
    costPanel->setVisible(true);
    if (full) {
        upgradeButton->setOpacity(kDimmed);
        popupTitle->setString("FULLY UPGRADE");
        costPanel->setVisible(false);
    }

    upgradeDim->stopAllActions();
    upgradeDim->runAction(FadeTo::create(0.1f, 255));
    upgradePopup->stopAllActions();
    upgradePopup->runAction(
        Sequence::create(CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
                         EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)), CallFunc::create([this] {
                             popupClose->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
                             if (InTutorial()) meta::After(actionRunner, 0.1f, [this] { ShowIndication(2); });
                             if (!Storage::Hints::IsDone(savedkey::kHintUpgrade))
                                 Storage::Hints::SetDone(savedkey::kHintUpgrade);
                         }),
                         DelayTime::create(0.3f), CallFunc::create([this] { upgradePopup->setTag(1); })));
}

void Upgrade::FillEffects(int level, bool full) {
    EffectPanels& e = effects;
    for (Node* node : std::initializer_list<Node*>{e.coinFrom, e.coinTo, e.coinArrow, e.slotLabel,
                                                   e.speedFrom, e.speedTo, e.speedArrow, costPanel})
        node->setVisible(true);
    e.coinFrom->setPosition(Vec2(90.0f, 34.0f));
    e.coinTo->setPosition(Vec2(180.0f, 34.0f));
    e.speedFrom->setPosition(Vec2(90.0f, 36.0f));
    e.speedTo->setPosition(Vec2(180.0f, 36.0f));
    e.coin->setPosition(Vec2(300.0f, 135.0f));
    e.slot->setPosition(Vec2(300.0f, 55.0f));
    e.speed->setPosition(Vec2(300.0f, 135.0f));
    e.coin->setVisible(true);
    e.slot->setVisible(true);
    e.speed->setVisible(true);
    const Vec2 alone(300.0f, 95.0f);
    const int item = selectedItem;
    // A saved level above the table reads as the top of the table.
    const int l = std::clamp(level, 0, 3);

    if (selectedTab == kFoodTab) {
        e.slot->setVisible(false);
        e.speed->setVisible(false);
        e.coin->setPosition(alone);
        if (l < 3 && !full) {
            e.coinFrom->setString(Format("%d", upgrade::FoodCoins(truck, item, l)));
            e.coinTo->setString(Format("%d", upgrade::FoodCoins(truck, item, l + 1)));
        } else {
            e.coinFrom->setString(Format("%d", upgrade::FoodCoins(truck, item, 3)));
            e.coinFrom->setPosition(Vec2(135.0f, 34.0f));
            e.coinTo->setVisible(false);
            e.coinArrow->setVisible(false);
        }
        return;
    }

    const upgrade::Item* def = upgrade::FindItem(truck, kApplianceTab, item);
    const ApplianceKind kind = def ? def->kind : ApplianceKind::Speed;
    if (kind == ApplianceKind::Space) {
        e.coin->setVisible(false);
        e.speed->setVisible(false);
        e.slot->setPosition(alone);
        if (!full)
            e.slotLabel->setString(Format("%d -> %d", upgrade::ApplianceSlots(truck, item, l),
                                          upgrade::ApplianceSlots(truck, item, l + 1)));
        else
            e.slotLabel->setString(truck == 1 ? "4" : "3");
        return;
    }
    e.coin->setVisible(false);
    if (full) {
        e.slotLabel->setString("3");
        e.speedFrom->setString(Format("%d", upgrade::ApplianceTime(truck, item, 3)));
        e.speedFrom->setPosition(Vec2(135.0f, 34.0f));
        e.speedTo->setVisible(false);
        e.speedArrow->setVisible(false);
    } else if (l == 2) {
        e.slot->setVisible(false);
        e.speed->setPosition(alone);
        e.speedFrom->setString(Format("%d", upgrade::ApplianceTime(truck, item, 2)));
        e.speedTo->setString(Format("%d", upgrade::ApplianceTime(truck, item, 3)));
    } else {
        e.slotLabel->setString(Format("%d -> %d", upgrade::ApplianceSlots(truck, item, l),
                                      upgrade::ApplianceSlots(truck, item, l + 1)));
        e.speedFrom->setString(Format("%d", upgrade::ApplianceTime(truck, item, l)));
        e.speedTo->setString(Format("%d", upgrade::ApplianceTime(truck, item, l + 1)));
    }
}

void Upgrade::BuySelected() {
    const int tab = selectedTab;
    const int item = selectedItem;
    const int price = PriceOf(tab, item);
    if (price <= 0) {
        upgradePopup->setTag(1); // nothing to buy
        return;
    }
    if (Storage::GetTotalCoin() < price) {
        schedule([this](float dt) { CheckPopClose(dt); }, 0.0f, kCheckPopClose);
        if (popupLayer) popupLayer->ShowNotEnoughPopup(2);
        return;
    }

    {
        // The price and the new level are booked together.
        Storage::Batch batch;
        Storage::RemoveCoins(price);
        if (tab == kApplianceTab)
            Storage::UpgradeAppValue(item);
        else
            Storage::UpgradeFoodValue(item);
    }
    panels.coins.Refresh();
    Vec2 target = meta::PositionIn(costPanel, this);
    target.x -= 50.0f;
    RunCurrencyFlight(this, actionRunner, flights::UpgradePayment(target), nullptr, {});
    const int level = LevelOf(tab, item);
    const bool full = upgrade::IsFull(truck, tab, item, level);

    ShowGridState(tab, item);
    starsSprite->setTexture(StarsImage(level, full));

    upgradeDim->stopAllActions();
    upgradeDim->runAction(Sequence::create(DelayTime::create(0.7f), FadeTo::create(0.2f, 0)));
    const Vec2 grid = upgrade::FindItem(truck, tab, item)->grid;
    upgradePopup->runAction(
        Sequence::create(DelayTime::create(0.6f), CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                         EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this, grid] {
                             sfx::Play("UpgradeDone.mp3");
                             Gen.PlayParAny(this, "UpgradePar.plist", grid, false, 10, 0.3f, 0);
                         }),
                         DelayTime::create(0.2f), CallFunc::create([this] {
                             PopupClosed();
                             if (InTutorial()) meta::After(actionRunner, 0.1f, [this] { ShowIndication(3); });
                         })));
}

void Upgrade::ClosePopup() {
    upgradeDim->stopAllActions();
    upgradeDim->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
    upgradePopup->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                             EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                             CallFunc::create([this] { PopupClosed(); })));
}

void Upgrade::PopupClosed() {
    upgradePopup->setTag(0);
    popupClose->setScale(0.0f);
    upgradePopupOpen = false;
}

void Upgrade::CheckPopClose(float) {
    if (popupLayer == nullptr || popupLayer->notEnoughPopup == nullptr) return;
    if (popupLayer->notEnoughPopup->getOpacity() != 254) return;
    popupLayer->notEnoughPopup->setOpacity(255);
    upgradePopup->setTag(1);
    // The tutorial's UPGRADE step was kept when the coins were short: show it again.
    if (InTutorial() && expectedTouchCode == kCodeUpgrade && upgradePopupOpen) ShowIndication(2);
}

// ---- Tutorial ---------------------------------------------------------------------------------------------

void Upgrade::ShowIndication(int step) {
    Vec2 at;
    switch (step) {
    case 1: {
        const upgrade::Item* first = upgrade::FindItem(truck, kFoodTab, 1);
        const upgrade::Item* second = upgrade::FindItem(truck, kFoodTab, 2);
        if (first == nullptr || second == nullptr) return;
        at = Vec2(first->grid.x, second->grid.y - 50.0f);
        expectedTouchCode = kCodeFirstFood;
        break;
    }
    case 2:
        at = Vec2(512.0f, 164.0f);
        expectedTouchCode = kCodeUpgrade;
        break;
    case 3:
        at = closeButton->getPosition();
        expectedTouchCode = kCodeClose;
        break;
    default:
        return;
    }
    Gen.ClearInstruction(this);
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    spotlight->runAction(ScaleTo::create(0.2f, 1.0f));
    Gen.SetScaleInstruction(this, at, 0.0f);
}
