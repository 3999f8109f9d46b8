#pragma once

#include "engine/Forward.h"
#include "foundation/TapRoutes.h"

#include <functional>
#include <string>

struct CounterPanels;
class UpgradeGrid;

// The upgrade popup of the selected item and buying it: the dim behind it, the item's name, image
// and stars, the effect panels of its next level, the cost panel; opening it, the UPGRADE button
// (the coins and the new level booked together, the payment flight, the grid and the stars
// refreshed) and the cross. The dim's tag says an item's tap is still playing (1) or answered (0).
class UpgradeOffer {
public:
    struct EffectPanels {
        engine::Sprite* coin = nullptr;
        engine::Label* coinFrom = nullptr;
        engine::Label* coinTo = nullptr;
        engine::Sprite* coinArrow = nullptr;
        engine::Sprite* slot = nullptr;
        engine::Label* slotLabel = nullptr;
        engine::Sprite* speed = nullptr;
        engine::Label* speedFrom = nullptr;
        engine::Label* speedTo = nullptr;
        engine::Sprite* speedArrow = nullptr;
    };

    // What the popup leaves to the screen (the lesson's steps and the not-enough popup).
    struct Hooks {
        std::function<taps::Result()> press; // a hit on UPGRADE: the screen's gate, then Press()
        std::function<bool()> closable;      // whether the cross takes taps
        std::function<void()> shown;         // the popup has opened
        std::function<void()> shortOfCoins;  // UPGRADE with too few coins
        std::function<void()> bought;        // the popup has closed after a purchase
    };

    // The dim and the popup (closed) on `screen`; its taps on `route`, active while it is open.
    // Flights run on `runner`; `grid` gives the items' levels and prices, `panels` the coins shown.
    void Build(engine::Node* screen, engine::Node* runner, UpgradeGrid& grid, CounterPanels& panels,
               taps::Route& route, Hooks hooks);

    // An item was tapped (the dim's tag 1 until its answer shows).
    void Select(int tab, int item);
    // The tapped item's answer shows: items and tabs take taps again.
    void Settle();
    bool Settled() const;
    // Fills and opens the popup for the selected item.
    void Open();
    // The UPGRADE press: its sound and pulse, then the purchase.
    void Press();
    // The popup's buttons take taps again (after the not-enough popup closed).
    void Ready();

    bool IsOpen() const { return open; }
    int Tab() const { return selectedTab; }
    int Item() const { return selectedItem; }
    // The selected item's next price (0 when full).
    int Price() const;
    // An item's name on the selected tab ("" for none).
    std::string NameOf(int item) const;

    // ---- Nodes --------------------------------------------------------------------------------------
    engine::Sprite* Popup() const { return upgradePopup; }
    engine::Sprite* UpgradeButton() const { return upgradeButton; }
    engine::Sprite* PopupClose() const { return popupClose; }
    engine::Label* PopupTitle() const { return popupTitle; }
    engine::Label* ItemNameLabel() const { return itemNameLabel; }
    engine::Label* CostLabel() const { return costLabel; }
    engine::Sprite* CostPanel() const { return costPanel; }
    engine::Sprite* Stars() const { return starsSprite; }
    const EffectPanels& Effects() const { return effects; }

private:
    void BuildEffects(engine::Sprite* back);
    void BuildCross(taps::Group& popup);
    void FillEffects(int level, bool full);
    void FillFoodEffects(int l, bool full);
    void FillSpaceEffects(int l, bool full);
    void FillSpeedEffects(int l, bool full);
    void Buy();
    void ShowBought(int tab, int item);
    void Close();
    void Closed();

    engine::Node* screen = nullptr;
    engine::Node* runner = nullptr;
    UpgradeGrid* grid = nullptr;
    CounterPanels* panels = nullptr;
    Hooks hooks;
    engine::Sprite* upgradeDim = nullptr;
    engine::Sprite* upgradePopup = nullptr;
    engine::Sprite* upgradeButton = nullptr;
    engine::Label* popupTitle = nullptr;
    engine::Label* itemNameLabel = nullptr;
    EffectPanels effects;
    engine::Sprite* itemImage = nullptr;
    engine::Sprite* starsSprite = nullptr;
    engine::Sprite* costPanel = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Sprite* popupClose = nullptr;
    bool open = false;
    int selectedItem = 0;
    int selectedTab = 1;
};
