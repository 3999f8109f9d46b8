#pragma once

#include "engine/core/Scene.h"
#include "foundation/TapRoutes.h"
#include "meta/CurrencyFlight.h"

#include <array>
#include <string>

namespace engine {
class Label;
class SkeletonNode;
class Sprite;
class Touch;
} // namespace engine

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
    enum TouchCode : int { kCodeFirstFood = 1, kCodeUpgrade = 2, kCodeClose = 31, kCodeNone = 1111 };

    // ---- Read-only views for tests and tools -------------------------------------------------------
    engine::Sprite* Item(int tab, int item) const;
    engine::Sprite* ItemButton(int tab, int item) const;
    engine::Label* PriceLabel(int tab, int item) const;
    engine::Sprite* RecommendBadge(int tab, int item) const;
    engine::Sprite* TabButton(int tab) const { return tab == 1 || tab == 2 ? tabButtons[tab - 1] : nullptr; }
    engine::Sprite* CloseButton() const { return closeButton; }
    engine::Sprite* Tooltip() const { return tooltip; }
    engine::Label* TooltipLabel() const { return tooltipLabel; }
    engine::Sprite* Popup() const { return upgradePopup; }
    engine::Sprite* UpgradeButton() const { return upgradeButton; }
    engine::Sprite* PopupClose() const { return popupClose; }
    engine::Label* PopupTitle() const { return popupTitle; }
    engine::Label* ItemNameLabel() const { return itemNameLabel; }
    engine::Label* CostLabel() const { return costLabel; }
    engine::Sprite* CostPanel() const { return costPanel; }
    engine::Sprite* Stars() const { return starsSprite; }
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
    const EffectPanels& Effects() const { return effects; }
    PopupManager* Popups() const { return popupLayer; }
    engine::Sprite* Spotlight() const { return spotlight; }
    const CounterPanels& Panels() const { return panels; }
    bool PopupIsOpen() const { return upgradePopupOpen; }
    int ExpectedTouchCode() const { return expectedTouchCode; }
    int SelectedItem() const { return selectedItem; }
    int SelectedTab() const { return selectedTab; }

private:
    struct ItemNodes {
        engine::Sprite* sprite = nullptr; // tag 1 unlocked, 0 locked
        engine::Sprite* button = nullptr; // an appliance's tag: its ApplianceKind
        engine::Label* price = nullptr;
        engine::Sprite* badge = nullptr;
    };

    void InstallInput();
    void BuildTabs(float y);
    void BuildCloseButton(float y);
    void BuildItems(int tab);
    void BuildPopup();
    void BuildIntroPanel();
    void ShowGridState(int tab, int item);
    ItemNodes* NodesOf(int tab, int item);
    const ItemNodes* NodesOf(int tab, int item) const;
    int CountOf(int tab) const; // the tab's items (0 for no tab)
    int LevelOf(int tab, int item) const;
    int PriceOf(int tab, int item) const;
    void FillEffects(int level, bool full);

    // Where a touch lands, in this order: while the upgrade popup is open, its buttons and nothing
    // else; otherwise the tabs, the items, then the close button. Each tap is registered beside
    // its node.
    enum TouchRoute : int { PopupRoute, ScreenRoute };
    enum ScreenGroup : int { TabsGroup, ItemsGroup, CloseGroup };

    bool OnTouchBegan(engine::Touch& touch);
    void OnKeyReleased(int key);
    taps::Result PressUpgrade();
    taps::Result PressItem(int tab, int item);
    taps::Result PressClose();
    void SwitchTab(int tab);
    void TapItem(int tab, int item);
    void BuySelected();
    void ClosePopup();
    void PopupClosed();
    bool InTutorial() const;

    engine::Sprite* actionRunner = nullptr;
    std::array<engine::Sprite*, 2> tabButtons{};
    CounterPanels panels;
    std::array<ItemNodes, 5> appItems{};
    std::array<ItemNodes, 10> foodItems{};
    engine::Sprite* closeButton = nullptr;
    engine::Sprite* tooltip = nullptr;
    engine::Label* tooltipLabel = nullptr;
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
    PopupManager* popupLayer = nullptr;
    engine::Sprite* spotlight = nullptr;
    engine::Sprite* introPanel = nullptr;
    engine::Label* introText = nullptr;
    engine::SkeletonNode* guide = nullptr;
    taps::Table touches{this};

    bool touchLock = false;
    int selectedItem = 0;
    int selectedTab = 1;
    bool upgradePopupOpen = false;
    int expectedTouchCode = kCodeNone;
    int truck = 0;
    int appCount = 0;
    int foodCount = 0;
};
