#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"
#include "foundation/Deliveries.h"
#include "foundation/TapRoutes.h"
#include "meta/CurrencyFlight.h"
#include "meta/DailyScreen.h"
#include "meta/PurchaseDaily.h"
#include "meta/ShopCards.h"
#include "meta/ShopPopups.h"
#include "meta/ShopRequests.h"

#include <string>

// The pushed screen of the shop (PSCENENO 1: coin packs, diamond packs and boosters, the tab in
// PURCHASE_TYPE) and of the daily reward (any other PSCENENO). The caller sets both globals and
// pushes createScene() without a transition; the screen pops itself through its close button or
// the back key. Nothing on it is refreshed when a screen pushed over it pops.
//
// Store purchases and rewarded videos: a card tap records the request (tab, card, store or video)
// and asks the Java side; the per-frame check pays the recorded request when its own result flag
// arrives (IS_ITEM_PURCHASED for a store purchase, both reward flags for a video), whatever tab is
// showing by then. A new request replaces one that never completed and clears a purchase flag
// left from it. The pack is booked in saved progress when the result arrives; the currency flight
// only animates it. The request also says what its result grants (deliveries::Expect), so that
// the Java side's callback books the delivery at once and a game killed before the next frame
// grants it at its next start; the per-frame payment settles that booking in its own.
//
// The screen holds what both modes share (the action runner, the panels, the close button, the
// spotlight, the touch table, the tutorial stage, the touch lock) and hands each job to a part of
// its own: ShopCards (the tabs and cards and their taps), ShopPopups (the not-enough and info
// popups), shop::Requests (the pending store purchase or video) and DailyScreen (the daily reward).
class Purchase : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Purchase* create();

    Purchase();
    ~Purchase() override;
    const char* typeName() const override { return "Purchase"; }
    bool init() override;
    void update(float dt) override;

    // Which tab's cards come in (image of the tab button, cards popping in column by column; the
    // cards take touches 0.7 s later).
    void ShowBtn(int tab);
    // A pack of card 1..8 was paid: booked now, then the flight to its panel.
    void PurchaseCoinEffect(int card);
    void PurchaseDaimondEffect(int card);
    // The paying flight of a booster purchase (the diamonds are already booked).
    void PurchaseBoosterEffect(int card);
    void ShowNotEnoughPopup();
    // Shop tutorial stages 1..3 (daily-reward stages 4..6 come with the daily reward).
    void ShowIndication(int stage);
    static std::string getBoostInfoString(int kind);

    // What the shop's actionRunner tag holds.
    enum ShopState : int { Idle = 0, SwitchingTab = 1, Busy = 2 };

    // A request sent to the Java side and not yet paid.
    using RequestKind = shop::RequestKind;
    using Request = shop::Request;

    // ---- Read-only views for tests and tools -------------------------------------------------------
    bool IsShop() const { return shopMode; }
    int ShownTab() const { return shopCards.Shown(); }
    const Request& PendingRequest() const { return requests.Pending(); }
    bool CardsEnabled() const { return cardsEnabled; }
    bool TouchLocked() const { return touchLock || flightsRunning > 0; }
    int HintStage() const { return hintStage; }
    int State() const;
    engine::Sprite* TabButton(int tab) const { return shopCards.TabButton(tab); }
    // Card 1..8 of tab 1..3, its price or buy button, the booster card's info button and labels.
    engine::Sprite* Card(int tab, int card) const { return shopCards.Card(tab, card); }
    engine::Sprite* CardButton(int tab, int card) const { return shopCards.CardButton(tab, card); }
    engine::Sprite* InfoButton(int card) const { return shopCards.InfoButton(card); }
    engine::Label* CountLabel(int card) const { return shopCards.CountLabel(card); }
    engine::Label* UnlockLabel(int card) const { return shopCards.UnlockLabel(card); }
    engine::Sprite* CloseButton() const { return closeButton; }
    engine::Sprite* NotEnoughPanel() const { return popups.NotEnoughPanel(); }
    engine::Sprite* NotEnoughOk() const { return popups.NotEnoughOk(); }
    engine::Sprite* NotEnoughClose() const { return popups.NotEnoughClose(); }
    engine::Sprite* InfoPopup() const { return popups.InfoPopup(); }
    engine::Label* InfoLabel() const { return popups.InfoLabel(); }
    engine::Sprite* ShopDim() const { return popups.Dim(); }
    engine::Sprite* Spotlight() const { return spotlight; }
    const CounterPanels& Panels() const { return panels; }

private:
    void ApplyScale();
    void BuildCloseButton();
    void StartShopTutorial();

    // Where a touch lands, in this order: the close button, then the daily reward's taps (nothing
    // after them) or the shop's. Each tap is registered beside its node.
    enum TouchRoute : int { CloseRoute, DailyRoute, ShopRoute };
    enum ShopGroup : int { NotEnoughGroup, TabsGroup, CardsGroup };
    enum DailyGroup : int { VideoGroup, ClaimMarkerGroup, ClaimGroup };

    bool OnTouchBegan(engine::Touch& touch);
    void OnKeyReleased(int key);
    void PressClose();

    // Records the request and asks the Java side.
    void SendRequest(RequestKind kind, int tab, int card);
    // Pays the pending request if its result has arrived: the shop's pack flight or the daily
    // reward's video card.
    void CheckResults();
    void PackFlight(Currency currency, int card);

    void LockForFlight(float seconds);

    // Both modes.
    bool shopMode = true;
    engine::Sprite* actionRunner = nullptr;
    bool touchLock = false;
    int flightsRunning = 0;
    shop::Requests requests;
    bool cardsEnabled = false;
    float popupScale = 1.1f;
    int hintStage = 0;
    engine::Sprite* closeButton = nullptr;
    CounterPanels panels;
    engine::Sprite* spotlight = nullptr;
    taps::Table touches{this};

    // ---- The daily reward (PSCENENO 2): these in PurchaseDaily.cpp, its screen in DailyScreen ---------
public:
    // Whether a claim dated `lastClaim` ("%Y-%m-%d", month and day of one or two digits) lies on
    // an earlier local calendar date than today. Text that is no date counts as passed.
    static bool hasDayPassed(const std::string& lastClaim);
    // Day 1..7's reward amount (0 outside).
    static int GetItemValue(int day);
    // Writes today's local date "%Y-%m-%d" into the file `fileName` in the game's writable folder.
    // Only a plain file name is taken (no folders, no ".."); false when nothing was written.
    static bool updateLastLoginDate(const std::string& fileName);
    // Books the claim of the current day (times the multiplier of the claim taken: plain or
    // doubled) and closes the claim popup.
    void ClaimReceived();
    // The claim's flight or booster effect of a kind (the claim is booked already).
    void EffectClaim(int kind);

    // Read-only views for tests and tools.
    int ClaimDay() const { return dailyScreen.ClaimDay(); }
    const std::string& LastClaimDate() const { return dailyScreen.LastClaimDate(); }
    int ClaimPopupState() const;
    const daily::Nodes& DailyNodes() const { return dailyScreen.Nodes(); }

private:
    // The parts of the screen, in their own files.
    friend class ShopCards;
    friend class ShopPopups;
    friend class DailyScreen;
    ShopCards shopCards{*this};
    ShopPopups popups{*this};
    DailyScreen dailyScreen{*this};
};
