/*
 * Keeps one set of nodes for each appliance and food of a truck and switches tabs by moving
 * sprites between their grid places and ParkPosition, so nothing is rebuilt. ForTruck comes first
 * because its counts bound the loops and lookups; the Build calls follow, then ShowUnlocked. Tabs
 * and items are numbered from 1, and NodesOf turns an item number into an array index. Levels and
 * prices are read from storage on each call, so calling ShowState again is enough to show a
 * changed level.
 */
#include "meta/UpgradeGrid.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "meta/MetaCommon.h"
#include "meta/UpgradeTables.h"

#include <algorithm>

using namespace engine;
using meta::Format;
using upgrade::kApplianceTab;
using upgrade::kFoodTab;

namespace {

constexpr int kLive = 255;
// One step below full opacity: the eye sees no difference, but the button is marked as the tab on
// show.
constexpr int kCurrentTab = 254;

std::string TabImage(int tab, bool current) {
    // Tab 2 gives "Up_type2s.png" when current and "Up_type2.png" otherwise.
    return Format(current ? "Up_type%ds.png" : "Up_type%d.png", tab);
}

} // namespace

void UpgradeGrid::ForTruck(int truckNo) {
    truck = truckNo;
    appCount = static_cast<int>(upgrade::Items(truck, kApplianceTab).size());
    foodCount = static_cast<int>(upgrade::Items(truck, kFoodTab).size());
}

std::string UpgradeGrid::ImageOf(int truck, int tab, int item) {
    // Truck 1, food 3 gives "Up_T1F3.png"; the truck is the argument, not the grid's own.
    return Format(tab == kApplianceTab ? "Up_T%dA%d.png" : "Up_T%dF%d.png", truck, item);
}

// ---- Building -------------------------------------------------------------------------------------------

void UpgradeGrid::BuildTabs(Node* screen, Node* tabRunner, float y, taps::Group& taps) {
    runner = tabRunner;
    // The first tab starts as current, matching BuildItems, which puts appliances on the grid and
    // parks the foods.
    tabButtons[0] = Gen.GetSprite(screen, 1.0f, TabImage(1, true), Vec2(362.0f, y), 0, kCurrentTab);
    tabButtons[1] = Gen.GetSprite(screen, 1.0f, TabImage(2, false), Vec2(662.0f, y));
    for (int tab : {kApplianceTab, kFoodTab})
        taps.On({tabButtons[tab - 1]}, [this, tab] { SwitchTo(tab); }).Live();
}

void UpgradeGrid::BuildItems(Node* screen, int tab, taps::Group& taps, ItemPress press) {
    const int count = CountOf(tab);
    for (int item = 1; item <= count; ++item) {
        const upgrade::Item* def = upgrade::FindItem(truck, tab, item);
        // The loop stays within 1..count, so NodesOf cannot return null here.
        ItemNodes& n = *NodesOf(tab, item);
        n.sprite = Gen.GetSprite(screen, 1.0f, ImageOf(truck, tab, item),
                                 tab == kApplianceTab ? def->grid : ParkPosition);
        // The handler is captured by copy because the parameter is gone once this method returns,
        // long before a tap.
        taps.On({n.sprite}, [press, tab, item] { return press(tab, item); });
        // Locked until ShowUnlocked says otherwise.
        n.sprite->setTag(0);
        const float centreX = Gen.GetCenter(n.sprite).x;
        // Button and badge are children of the sprite, so parking or scaling the sprite carries
        // them along.
        n.button = Gen.GetSprite(n.sprite, 1.0f, "Up_PurchaseBtn.png", Vec2(centreX, 0.0f), 1);
        // This tag holds the appliance's kind; the lock state is on the sprite's tag.
        if (tab == kApplianceTab) n.button->setTag(static_cast<int>(def->kind));
        n.price = Gen.createLabel(n.button, "", meta::kFont, Vec2(80.0f, 29.0f), 28.0f, Color3B::white(), 1);
        n.price->enableOutline(Color4B(65, 128, 53, 255), 2);
        n.price->setVisible(false);
        n.badge = Gen.GetSprite(n.sprite, 1.0f, "UpRecmnd.png", Vec2(centreX, 40.0f), 2);
        n.badge->setVisible(false);

        // A random pause per item keeps the badges from moving in unison. Both loops share it and
        // both move for 0.8 s, so a badge's swing and pulse stay together: with d = 2.0 each
        // repeats every 2.8 s.
        const float d = RandomGenerator::getInstance().randomReal(1.1f, 2.9f);
        n.badge->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(d), RotateTo::create(0.1f, -2.0f), RotateTo::create(0.2f, 2.0f),
            RotateTo::create(0.1f, 0.0f), RotateTo::create(0.1f, -2.0f), RotateTo::create(0.2f, 2.0f),
            RotateTo::create(0.1f, 0.0f))));
        n.badge->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(d), ScaleTo::create(0.4f, 1.05f), ScaleTo::create(0.4f, 1.0f))));
    }
}

void UpgradeGrid::BuildTooltip(Node* screen) {
    tooltip = Gen.GetSprite(screen, 0.0f, "CMN_ThtPop.png", ParkPosition);
    // Anchored at the bottom centre, so the note grows upward from the point it is placed at.
    tooltip->setAnchorPoint(Vec2(0.5f, 0.0f));
    tooltipLabel = Gen.createLabel(tooltip, "", meta::kFont, Vec2(Gen.GetCenter(tooltip).x, 40.0f), 18.0f,
                                   meta::kTextBrown, 1);
}

void UpgradeGrid::ShowUnlocked() {
    for (int tab : {kApplianceTab, kFoodTab}) {
        const int count = CountOf(tab);
        for (int item = 1; item <= count; ++item) {
            const upgrade::Item* def = upgrade::FindItem(truck, tab, item);
            // The comparison is strict: an item with unlock level 5 is still locked at LEVEL 5 and
            // opens at 6. The tag must be set before ShowState, which skips locked items.
            if (LEVEL > def->unlockLevel) NodesOf(tab, item)->sprite->setTag(1);
            ShowState(tab, item);
        }
    }
}

// ---- Showing ---------------------------------------------------------------------------------------------

void UpgradeGrid::LayOut(int tab) {
    // Both tabs are parked first, so the outgoing items leave the grid whichever tab was shown. A
    // tab number other than these two would leave everything parked, since its count is 0.
    for (int t : {kApplianceTab, kFoodTab}) {
        for (int item = 1; item <= CountOf(t); ++item) NodesOf(t, item)->sprite->setPosition(ParkPosition);
    }
    for (int item = 1; item <= CountOf(tab); ++item)
        NodesOf(tab, item)->sprite->setPosition(upgrade::FindItem(truck, tab, item)->grid);
}

void UpgradeGrid::SetTabLook(int tab, bool current) {
    tabButtons[tab - 1]->setTexture(TabImage(tab, current));
    tabButtons[tab - 1]->setOpacity(current ? kCurrentTab : kLive);
}

void UpgradeGrid::SwitchTo(int tab) {
    // Held at 1 until the pulse ends. The screen's tab filter wants 0, so two switches cannot
    // overlap; the old items stay in place until then.
    runner->setTag(1);
    sfx::Play("BtnClick.mp3");
    for (int t : {kApplianceTab, kFoodTab}) SetTabLook(t, false);
    SetTabLook(tab, true);
    press::PressPulse(tabButtons[tab - 1], [this, tab] {
        runner->setTag(0);
        LayOut(tab);
    });
}

void UpgradeGrid::ShowState(int tab, int item) {
    ItemNodes* n = NodesOf(tab, item);
    if (n == nullptr || n->sprite->getTag() != 1) return; // locked items keep the plain button
    // Only the price decides what follows. The player's coins are not looked at, so the badge also
    // appears on items that cannot be paid for yet.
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

void UpgradeGrid::ShowLockNote(int tab, int item) {
    const upgrade::Item* def = upgrade::FindItem(truck, tab, item);
    const Sprite* sprite = Item(tab, item);
    if (def == nullptr || sprite == nullptr) return;
    // A tap during an earlier note restarts it from scale 0. It must be made visible again because
    // the sequence ends in Hide, 1.3 s after it starts.
    tooltip->stopAllActions();
    tooltip->setScale(0.0f);
    tooltip->setVisible(true);
    tooltipLabel->setString(Format("Unlock at level %d", def->unlockLevel));
    tooltip->setPosition(Vec2(sprite->getPositionX(), sprite->getPositionY() + 20.0f));
    tooltip->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3f, 1.5f)),
                                        DelayTime::create(1.0f), Hide::create()));
}

// ---- Numbers and nodes -----------------------------------------------------------------------------------

int UpgradeGrid::CountOf(int tab) const {
    // An unknown tab counts 0 items, so loops over it do nothing.
    return tab == kApplianceTab ? appCount : tab == kFoodTab ? foodCount : 0;
}

// The saved level read within the item's own table (its top may be below the kitchens' top).
int UpgradeGrid::LevelOf(int tab, int item) const {
    const int level =
        tab == kApplianceTab ? Storage::GetUpgradeAppValue(item) : Storage::GetUpgradeFoodValue(item);
    // Caps from above only: a saved 5 with a top of 3 reads as 3, while lower values pass
    // unchanged.
    return std::min(level, upgrade::TopLevel(truck, tab, item));
}

int UpgradeGrid::PriceOf(int tab, int item) const {
    return upgrade::NextLevelPrice(truck, tab, item, LevelOf(tab, item));
}

UpgradeGrid::ItemNodes* UpgradeGrid::NodesOf(int tab, int item) {
    // Shares the range check with the const overload; the cast only takes off the const added in
    // this line.
    return const_cast<ItemNodes*>(static_cast<const UpgradeGrid*>(this)->NodesOf(tab, item));
}

const UpgradeGrid::ItemNodes* UpgradeGrid::NodesOf(int tab, int item) const {
    // Item 1 is index 0. Items outside 1..count and unknown tabs fall through to null, which the
    // accessors below pass on to their callers.
    if (tab == kApplianceTab && item >= 1 && item <= appCount)
        return &appItems[static_cast<std::size_t>(item - 1)];
    if (tab == kFoodTab && item >= 1 && item <= foodCount)
        return &foodItems[static_cast<std::size_t>(item - 1)];
    return nullptr;
}

Sprite* UpgradeGrid::Item(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->sprite : nullptr;
}

Sprite* UpgradeGrid::ItemButton(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->button : nullptr;
}

Label* UpgradeGrid::PriceLabel(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->price : nullptr;
}

Sprite* UpgradeGrid::RecommendBadge(int tab, int item) const {
    const ItemNodes* n = NodesOf(tab, item);
    return n ? n->badge : nullptr;
}
