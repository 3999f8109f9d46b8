/*
 * Carries the upgrade popup from a selected item to a booked purchase. Select stores the tab and
 * item, Open fills the nodes for them and plays the opening, and the UPGRADE press goes through
 * the screen's hook to Press, then Buy and ShowBought, while the cross leads to Close. The popup's
 * tag is the state the buttons obey: 0 closed, 1 taking taps, 2 busy with a press or its result.
 * The separate open flag keeps the tap route active from the start of Open until Closed. Build has
 * to run before anything else, since the other methods use its nodes and the grid pointer.
 */
#include "meta/UpgradeOffer.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "meta/CurrencyFlight.h"
#include "meta/MetaCommon.h"
#include "meta/UpgradeGrid.h"
#include "meta/UpgradeTables.h"

#include <algorithm>
#include <initializer_list>

using namespace engine;
using meta::Format;
using upgrade::ApplianceKind;
using upgrade::kApplianceTab;
using upgrade::kFoodTab;

namespace {

// Opacities of the UPGRADE button. Dimming is only a look: a full item's button still takes the
// tap, and Buy then finds a price of 0 and hands the popup back.
constexpr int kLive = 255;
constexpr int kDimmed = 200;
constexpr const char* kPopupFont = "fonts/Berlin Sans FB Demi Bold.ttf";
constexpr Color3B kCream{252, 233, 207};
constexpr Color4B kBrownOutline{140, 58, 25, 255};
// Where an effect panel stands when it is the only one shown.
constexpr Vec2 kAlone{300.0f, 95.0f};

// The popup's stars: the bought level (0..3, a saved level above the table as 3), or 3 when full.
std::string StarsImage(int level, bool full) {
    // Being full wins over the level, so an item that tops out at level 2 still shows three stars.
    // The clamp keeps the image name within 0 to 3: a saved 5 gives Up_PopStar3.png.
    return Format("Up_PopStar%d.png", full ? 3 : std::clamp(level, 0, 3));
}

// The label starts empty; its text comes from the Fill methods each time the popup opens.
Label* EffectLabel(Node* parent, Vec2 pos, Color3B colour, Color4B outline) {
    Label* label = Gen.createLabel(parent, "", kPopupFont, pos, 38.0f, colour, 1);
    label->enableOutline(outline, 2);
    return label;
}

} // namespace

// ---- Building -------------------------------------------------------------------------------------------

void UpgradeOffer::Build(Node* layer, Node* flightRunner, UpgradeGrid& items, CounterPanels& counters,
                         taps::Route& route, Hooks screenHooks) {
    // The layer, runner, grid and counters are kept as plain pointers and used by later callbacks,
    // so they have to outlive this object's use.
    screen = layer;
    runner = flightRunner;
    grid = &items;
    panels = &counters;
    hooks = std::move(screenHooks);

    // Tag 0 from the start makes Settled() true before any item has been tapped.
    upgradeDim = Gen.GetSprite(screen, 1.0f, "BlackBg.png", Vec2(512.0f, 384.0f));
    upgradeDim->setOpacity(0);
    upgradeDim->setTag(0);

    upgradePopup = Gen.GetSprite(screen, 0.0f, "Up_mainpop.png", Vec2(512.0f, 384.0f));
    upgradePopup->setTag(0);
    // Two conditions work together: the route is active as soon as open is set, while the buttons
    // in this group also wait for tag 1. During the opening and closing animations the route is
    // therefore active but no button answers.
    taps::Group& popup = route.When([this] { return open; }).Exclusive().Add().When([this] {
        return upgradePopup->getTag() == 1;
    });
    upgradeButton = Gen.GetSprite(upgradePopup, 1.0f, "Up_upbtn.png", Vec2(250.0f, 80.0f), 1);
    popup.On({upgradeButton}, [this] { return hooks.press(); }).Live();
    popupTitle = Gen.createLabel(upgradePopup, "UPGRADE", kPopupFont, Vec2(250.0f, 575.0f), 38.0f, kCream, 1);
    popupTitle->enableOutline(Color4B(181, 97, 63, 255), 4);
    itemNameLabel =
        Gen.createLabel(upgradePopup, "", kPopupFont, Vec2(245.0f, 490.0f), 32.0f, Color3B(140, 80, 25), 1);

    BuildEffects(Gen.GetSprite(upgradePopup, 1.0f, "Up_PopBack.png", Vec2(250.0f, 345.0f), 1));

    const int truck = grid->Truck();
    // This image only gives the node a valid start, with kitchen 1 standing in when no kitchen is
    // set; Open swaps in the selected item's picture.
    itemImage =
        Gen.GetSprite(upgradePopup, 0.8f, UpgradeGrid::ImageOf(truck > 0 ? truck : 1, kApplianceTab, 1),
                      Vec2(115.0f, 345.0f), 2);
    starsSprite =
        Gen.GetSprite(itemImage, 1.0f, "Up_PopStar0.png", Vec2(Gen.GetCenter(itemImage).x, 10.0f), 1);
    costPanel = Gen.GetSprite(upgradePopup, 1.0f, "Up_mainCpan.png", Vec2(245.0f, 185.0f), 1);
    costLabel = Gen.createLabel(costPanel, "", kPopupFont, Vec2(120.0f, 35.0f), 46.0f, kCream, 1);
    costLabel->enableOutline(kBrownOutline, 2);
    BuildCross(popup);
}

// The cross, shown once the popup has opened; it closes the popup without buying.
void UpgradeOffer::BuildCross(taps::Group& popup) {
    // Built at scale 0 and grown by Open once the popup itself has reached full size.
    popupClose = Gen.GetSprite(upgradePopup, 0.0f, "CMN_PopClose.png", Vec2(495.0f, 580.0f), 3);
    popupClose->setTag(0);
    popup
        .On({popupClose},
            [this] {
                // Tag 2 goes on before the pulse, so a second tap during it cannot start another
                // close or a purchase.
                upgradePopup->setTag(2);
                sfx::Play("ClosePop.mp3");
                press::PressPulse(popupClose, [this] { Close(); });
            })
        .When([this] { return hooks.closable(); });
}

// The coin and speed panels share one position because no item shows both: foods use coins, Space
// appliances use places, and Speed appliances use places and time.
void UpgradeOffer::BuildEffects(Sprite* back) {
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
}

// ---- The selection ----------------------------------------------------------------------------------------

void UpgradeOffer::Select(int tab, int item) {
    // Settled() is false from here until Settle or Open puts the tag back to 0.
    upgradeDim->setTag(1);
    selectedItem = item;
    selectedTab = tab;
}

// Open clears the same tag itself, so this is needed only when a tap is answered without opening
// the popup.
void UpgradeOffer::Settle() {
    upgradeDim->setTag(0);
}

bool UpgradeOffer::Settled() const {
    return upgradeDim->getTag() == 0;
}

int UpgradeOffer::Price() const {
    return grid->PriceOf(selectedTab, selectedItem);
}

// The number is looked up on the selected tab, so the same item number gives another name after
// Select changes tabs.
std::string UpgradeOffer::NameOf(int item) const {
    const upgrade::Item* def = upgrade::FindItem(grid->Truck(), selectedTab, item);
    return def ? std::string(def->name) : std::string();
}

// ---- Opening ----------------------------------------------------------------------------------------------

void UpgradeOffer::Open() {
    // The popup's tag is left alone here: it is still 0 from Build or Closed, and turns 1 only at
    // the end of the opening.
    upgradeDim->setTag(0);
    open = true;
    const int tab = selectedTab;
    const int item = selectedItem;
    itemImage->setTexture(UpgradeGrid::ImageOf(grid->Truck(), tab, item));
    itemNameLabel->setString(NameOf(item));
    // The centre is taken again after the picture changes, so the stars stay in the middle of an
    // image of another width.
    starsSprite->setPosition(Vec2(Gen.GetCenter(itemImage).x, 10.0f));

    const int level = grid->LevelOf(tab, item);
    const int price = grid->PriceOf(tab, item);
    // Full is read from the price, not from level 3, because some items stop at level 2; the next
    // price is 0 in both cases.
    const bool full = price <= 0;
    costLabel->setString(Format("%d", price));
    // Button and title are set back first, since the item shown before may have been full and left
    // them dimmed and retitled.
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

    // Stopping earlier actions keeps an unfinished fade or scale from working against the opening.
    upgradeDim->stopAllActions();
    upgradeDim->runAction(FadeTo::create(0.1f, 255));
    upgradePopup->stopAllActions();
    // The popup grows for 0.5 s, then the cross starts its 0.3 s growth and the shown hook runs.
    // Tag 1 follows after the 0.3 s delay, so buttons answer about 0.8 s after Open, later than
    // the hook.
    upgradePopup->runAction(
        Sequence::create(CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
                         EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)), CallFunc::create([this] {
                             popupClose->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
                             hooks.shown();
                         }),
                         DelayTime::create(0.3f), CallFunc::create([this] { upgradePopup->setTag(1); })));
}

// Puts every panel back to the two-value layout before one Fill method hides or moves what it does
// not need. Without this, a full food shown earlier would leave coinFrom at x 135 and coinTo
// hidden for the next item.
void UpgradeOffer::FillEffects(int level, bool full) {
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
    // A saved level above the table reads as the top of the table.
    const int l = std::clamp(level, 0, 3);
    if (selectedTab == kFoodTab) {
        FillFoodEffects(l, full);
        return;
    }
    // An item not found in the tables is treated as a Speed appliance.
    const upgrade::Item* def = upgrade::FindItem(grid->Truck(), kApplianceTab, selectedItem);
    const ApplianceKind kind = def ? def->kind : ApplianceKind::Speed;
    if (kind == ApplianceKind::Space)
        FillSpaceEffects(l, full);
    else
        FillSpeedEffects(l, full);
}

// A food: the coins it adds to a dish, now and at the next level (alone when full).
void UpgradeOffer::FillFoodEffects(int l, bool full) {
    EffectPanels& e = effects;
    const int truck = grid->Truck();
    const int item = selectedItem;
    e.slot->setVisible(false);
    e.speed->setVisible(false);
    e.coin->setPosition(kAlone);
    // The next level is read only below 3, as the tables give 0 outside 0 to 3. At level 1 the
    // labels show the coins of levels 1 and 2.
    if (l < 3 && !full) {
        e.coinFrom->setString(Format("%d", upgrade::FoodCoins(truck, item, l)));
        e.coinTo->setString(Format("%d", upgrade::FoodCoins(truck, item, l + 1)));
    } else {
        // With no next level, the level 3 value stands alone, moved from x 90 to 135 where the
        // pair used to be.
        e.coinFrom->setString(Format("%d", upgrade::FoodCoins(truck, item, 3)));
        e.coinFrom->setPosition(Vec2(135.0f, 34.0f));
        e.coinTo->setVisible(false);
        e.coinArrow->setVisible(false);
    }
}

// An appliance that only adds serving places: its places now and at the next level.
void UpgradeOffer::FillSpaceEffects(int l, bool full) {
    EffectPanels& e = effects;
    const int truck = grid->Truck();
    const int item = selectedItem;
    e.coin->setVisible(false);
    e.speed->setVisible(false);
    e.slot->setPosition(kAlone);
    // An item that is not full has a level of 0 to 2, so l + 1 stays inside the table. The full
    // text is written out here instead of read from the table, so the two have to be kept in step.
    if (!full)
        e.slotLabel->setString(Format("%d -> %d", upgrade::ApplianceSlots(truck, item, l),
                                      upgrade::ApplianceSlots(truck, item, l + 1)));
    else
        e.slotLabel->setString(truck == 1 ? "4" : "3");
}

// An appliance with stations and a making time: both, or the time alone on its last step.
void UpgradeOffer::FillSpeedEffects(int l, bool full) {
    EffectPanels& e = effects;
    const int truck = grid->Truck();
    const int item = selectedItem;
    e.coin->setVisible(false);
    // When full, both panels stay visible with a single value each; the station count is fixed
    // text, while the time comes from level 3.
    if (full) {
        e.slotLabel->setString("3");
        e.speedFrom->setString(Format("%d", upgrade::ApplianceTime(truck, item, 3)));
        e.speedFrom->setPosition(Vec2(135.0f, 34.0f));
        e.speedTo->setVisible(false);
        e.speedArrow->setVisible(false);
    } else if (l == 2) {
        // The step from level 2 to 3 is presented as a shorter time only, so the places panel goes
        // and the time panel takes the lone position.
        e.slot->setVisible(false);
        e.speed->setPosition(kAlone);
        e.speedFrom->setString(Format("%d", upgrade::ApplianceTime(truck, item, 2)));
        e.speedTo->setString(Format("%d", upgrade::ApplianceTime(truck, item, 3)));
    } else {
        // Levels 0 and 1 show both changes; at level 0 each panel compares the values of levels 0
        // and 1.
        e.slotLabel->setString(Format("%d -> %d", upgrade::ApplianceSlots(truck, item, l),
                                      upgrade::ApplianceSlots(truck, item, l + 1)));
        e.speedFrom->setString(Format("%d", upgrade::ApplianceTime(truck, item, l)));
        e.speedTo->setString(Format("%d", upgrade::ApplianceTime(truck, item, l + 1)));
    }
}

// ---- Buying and closing -----------------------------------------------------------------------------------

void UpgradeOffer::Press() {
    // Tag 2 blocks both buttons until Ready, or until the popup has closed, so one press leads to
    // at most one purchase.
    sfx::Play("BtnClick.mp3");
    upgradePopup->setTag(2);
    press::PressPulse(upgradeButton, [this] { Buy(); });
}

void UpgradeOffer::Ready() {
    upgradePopup->setTag(1);
}

// Reads the price afresh from the grid, so the amount charged matches the saved level at this
// moment and not the text on the label.
void UpgradeOffer::Buy() {
    const int tab = selectedTab;
    const int item = selectedItem;
    const int price = grid->PriceOf(tab, item);
    if (price <= 0) {
        Ready(); // nothing to buy
        return;
    }
    // Nothing is booked here and the tag stays 2, so the popup remains open but deaf until the
    // screen calls Ready.
    if (Storage::GetTotalCoin() < price) {
        hooks.shortOfCoins();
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
    // Refreshed after the batch's block has ended, so the counter is updated once coins and level
    // are both booked.
    panels->coins.Refresh();
    // The cost panel is a child of the popup, so its place is converted to the screen's
    // coordinates, in which the flight runs, then shifted 50 to the left.
    Vec2 target = meta::PositionIn(costPanel, screen);
    target.x -= 50.0f;
    RunCurrencyFlight(screen, runner, flights::UpgradePayment(target), nullptr, {});
    ShowBought(tab, item);
}

// The bought level on the grid and the stars, then the popup closes over the item.
void UpgradeOffer::ShowBought(int tab, int item) {
    // The level is read again after the booking, so stars and fullness are those of the level just
    // bought.
    const int level = grid->LevelOf(tab, item);
    const bool full = upgrade::IsFull(grid->Truck(), tab, item, level);

    grid->ShowState(tab, item);
    starsSprite->setTexture(StarsImage(level, full));

    upgradeDim->stopAllActions();
    // The timings meet: the dim fades from 0.7 to 0.9 s while the popup shrinks from 0.6 to 0.9 s,
    // so both are gone together.
    upgradeDim->runAction(Sequence::create(DelayTime::create(0.7f), FadeTo::create(0.2f, 0)));
    // Copied into the callback by value, as this local no longer exists when the particles play.
    const Vec2 at = upgrade::FindItem(grid->Truck(), tab, item)->grid;
    upgradePopup->runAction(
        Sequence::create(DelayTime::create(0.6f), CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                         EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this, at] {
                             sfx::Play("UpgradeDone.mp3");
                             Gen.PlayParAny(screen, "UpgradePar.plist", at, false, 10, 0.3f, 0);
                         }),
                         DelayTime::create(0.2f), CallFunc::create([this] {
                             // The popup counts as closed before the hook runs, so the screen's
                             // code sees IsOpen() false there.
                             Closed();
                             hooks.bought();
                         })));
}

// The dim's 0.2 s wait and 0.1 s fade end together with the popup's 0.3 s shrink. The tag is still
// 2 from the cross's tap until Closed.
void UpgradeOffer::Close() {
    upgradeDim->stopAllActions();
    upgradeDim->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
    upgradePopup->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                             EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                             CallFunc::create([this] { Closed(); })));
}

// Restores the state Open starts from: tag 0, the cross at scale 0 ready to grow again, and the
// route released.
void UpgradeOffer::Closed() {
    upgradePopup->setTag(0);
    popupClose->setScale(0.0f);
    open = false;
}
