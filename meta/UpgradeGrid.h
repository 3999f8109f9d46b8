#pragma once

#include "engine/Forward.h"
#include "foundation/TapRoutes.h"

#include <array>
#include <functional>
#include <string>

// The upgrade screen's tabs and items: the two tab buttons, the kitchen's appliances and foods
// with their buy buttons, prices and badges, the tab laid out, and the tooltip of a locked item.
// It reads each item's saved level and next price; it books nothing (the popup buys).
class UpgradeGrid {
public:
    struct ItemNodes {
        engine::Sprite* sprite = nullptr; // tag 1 unlocked, 0 locked
        engine::Sprite* button = nullptr; // an appliance's tag: its ApplianceKind
        engine::Label* price = nullptr;
        engine::Sprite* badge = nullptr;
    };

    // What a tap on an item does (tab, item).
    using ItemPress = std::function<taps::Result(int, int)>;

    // The kitchen whose items the grid shows (set before building).
    void ForTruck(int truckNo);
    int Truck() const { return truck; }
    // The item's image on the screen and in the popup.
    static std::string ImageOf(int truck, int tab, int item);

    // ---- Building, in the screen's order ---------------------------------------------------------------
    // Both tab buttons; a tap on one switches to it, with `runner`'s tag 1 while the switch plays.
    void BuildTabs(engine::Node* screen, engine::Node* runner, float y, taps::Group& taps);
    // The tab's items, parked or on the grid, each tap handed to `press`. One random
    // draw per item: the delay of its badge's wobble.
    void BuildItems(engine::Node* screen, int tab, taps::Group& taps, ItemPress press);
    void BuildTooltip(engine::Node* screen);
    // Unlocks the items LEVEL has passed and shows their buy buttons.
    void ShowUnlocked();

    // ---- Showing -----------------------------------------------------------------------------------------
    // Parks every item, then places the tab's items on the grid.
    void LayOut(int tab);
    void SetTabLook(int tab, bool current);
    // The tap on a tab: both tabs plain, this one current, then after the press pulse its items.
    void SwitchTo(int tab);
    // An unlocked item's buy button: its price and badge, or the full star.
    void ShowState(int tab, int item);
    // A locked item's tooltip, "Unlock at level N", over the item.
    void ShowLockNote(int tab, int item);

    // ---- Numbers -----------------------------------------------------------------------------------------
    int CountOf(int tab) const; // the tab's items (0 for no tab)
    int LevelOf(int tab, int item) const;
    int PriceOf(int tab, int item) const;

    // ---- Nodes (null outside the tab's items) ------------------------------------------------------------
    engine::Sprite* Item(int tab, int item) const;
    engine::Sprite* ItemButton(int tab, int item) const;
    engine::Label* PriceLabel(int tab, int item) const;
    engine::Sprite* RecommendBadge(int tab, int item) const;
    engine::Sprite* TabButton(int tab) const { return tab == 1 || tab == 2 ? tabButtons[tab - 1] : nullptr; }
    engine::Sprite* Tooltip() const { return tooltip; }
    engine::Label* TooltipLabel() const { return tooltipLabel; }

private:
    ItemNodes* NodesOf(int tab, int item);
    const ItemNodes* NodesOf(int tab, int item) const;

    int truck = 0;
    int appCount = 0;
    int foodCount = 0;
    engine::Node* runner = nullptr;
    std::array<engine::Sprite*, 2> tabButtons{};
    std::array<ItemNodes, 5> appItems{};
    std::array<ItemNodes, 10> foodItems{};
    engine::Sprite* tooltip = nullptr;
    engine::Label* tooltipLabel = nullptr;
};
