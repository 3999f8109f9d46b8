#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"
#include "foundation/TapRoutes.h"
#include "meta/CurrencyFlight.h"
#include "meta/UpgradeGrid.h"
#include "meta/UpgradeOffer.h"
#include "meta/UpgradeTutorial.h"

#include <string>

class PopupManager;

// The kitchen upgrade screen, pushed by the play popup for TRUCKNO and LEVEL as they are then.
// Appliances (tab 1) and foods (tab 2) of the kitchen are raised one level at a time for coins;
// an item is locked until LEVEL passes its unlock level. The saved levels it writes are what the
// kitchens read for their station counts and making times and what the dish prices read. Too few
// coins open the popup layer's not-enough popup, whose OK leads to the shop; the coin and diamond
// labels are read again whenever the screen is shown again.
//
// It also runs the first kitchen's upgrade tutorial on level 5 (HINT_UPGRADE 1): tap the bread,
// tap UPGRADE, tap close. When the player cannot pay, the UPGRADE step is not used up: it comes
// back when the not-enough popup closes (the shop's free video card always earns coins).
//
// The screen builds its parts in order and routes the taps between them: the tabs and items
// (UpgradeGrid.h), the upgrade popup and buying (UpgradeOffer.h), the lesson (UpgradeTutorial.h).
class Upgrade : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Upgrade* create();

    Upgrade();
    ~Upgrade() override;
    const char* typeName() const override { return "Upgrade"; }
    bool init() override;
    void onEnter() override;

    void Show_Items(int tab);
    void ShowUpgradePopup();
    void ShowOpenPopup();
    std::string GetName(int item) const;
    void CheckPopClose(float dt);
    int GetAppPrices(int item) const;
    int GetFoodPrices(int item) const;
    int GetAppSpace(int item, int level) const;
    int GetAppTime(int item, int level) const;
    int GetFoodUpgradePrices(int item, int level) const;
    void ShowIndication(int step);
    bool CanTouch(int code);
    void IntroPosition(int side);

    // Tutorial taps: the first food, the upgrade button, the close button, none.
    using TouchCode = UpgradeTutorial::TouchCode;
    using enum UpgradeTutorial::TouchCode;

    // ---- Read-only views for tests and tools -------------------------------------------------------
    engine::Sprite* Item(int tab, int item) const { return grid.Item(tab, item); }
    engine::Sprite* ItemButton(int tab, int item) const { return grid.ItemButton(tab, item); }
    engine::Label* PriceLabel(int tab, int item) const { return grid.PriceLabel(tab, item); }
    engine::Sprite* RecommendBadge(int tab, int item) const { return grid.RecommendBadge(tab, item); }
    engine::Sprite* TabButton(int tab) const { return grid.TabButton(tab); }
    engine::Sprite* CloseButton() const { return closeButton; }
    engine::Sprite* Tooltip() const { return grid.Tooltip(); }
    engine::Label* TooltipLabel() const { return grid.TooltipLabel(); }
    engine::Sprite* Popup() const { return offer.Popup(); }
    engine::Sprite* UpgradeButton() const { return offer.UpgradeButton(); }
    engine::Sprite* PopupClose() const { return offer.PopupClose(); }
    engine::Label* PopupTitle() const { return offer.PopupTitle(); }
    engine::Label* ItemNameLabel() const { return offer.ItemNameLabel(); }
    engine::Label* CostLabel() const { return offer.CostLabel(); }
    engine::Sprite* CostPanel() const { return offer.CostPanel(); }
    engine::Sprite* Stars() const { return offer.Stars(); }
    using EffectPanels = UpgradeOffer::EffectPanels;
    const EffectPanels& Effects() const { return offer.Effects(); }
    PopupManager* Popups() const { return popupLayer; }
    engine::Sprite* Spotlight() const { return tutorial.Spotlight(); }
    const CounterPanels& Panels() const { return panels; }
    bool PopupIsOpen() const { return offer.IsOpen(); }
    int ExpectedTouchCode() const { return tutorial.Expected(); }
    int SelectedItem() const { return offer.Item(); }
    int SelectedTab() const { return offer.Tab(); }

private:
    // Where a touch lands, in this order: while the upgrade popup is open, its buttons and nothing
    // else; otherwise the tabs, the items, then the close button. Each tap is registered beside
    // its node.
    enum TouchRoute : int { PopupRoute, ScreenRoute };
    enum ScreenGroup : int { TabsGroup, ItemsGroup, CloseGroup };

    void InstallInput();
    void BuildCloseButton(float y);
    void BuildPopup();
    bool OnTouchBegan(engine::Touch& touch);
    void OnKeyReleased(int key);
    taps::Result PressUpgrade();
    taps::Result PressItem(int tab, int item);
    taps::Result PressClose();
    void TapItem(int tab, int item);

    engine::Sprite* actionRunner = nullptr; // tag 1 while a tab switch plays
    CounterPanels panels;
    UpgradeGrid grid;
    engine::Sprite* closeButton = nullptr;
    UpgradeOffer offer;
    PopupManager* popupLayer = nullptr;
    UpgradeTutorial tutorial;
    taps::Table touches{this};
    bool touchLock = false;
};
