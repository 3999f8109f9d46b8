#pragma once

#include "engine/Forward.h"
#include "foundation/TapRoutes.h"

#include <array>

class Purchase;

// The shop's tabs and cards: builds the three tab buttons and the eight cards of each tab (coin
// packs, diamond packs, boosters) with their taps, brings a tab's cards in, switches tabs, and
// answers the card taps: a pack card asks for its store purchase or video, a booster card buys
// three boosters for diamonds or shows its info. It owns the nodes and the tab shown; the Purchase
// screen it belongs to keeps the shared state (the action runner's state, whether the cards take
// touches, the touch lock, the tutorial stage, the panels and the popups).
class ShopCards {
public:
    explicit ShopCards(Purchase& screen) : screen(screen) {}

    // The tab shown first is PURCHASE_TYPE (the coin tab when that is no tab).
    void Build();
    // Tab 1..3's cards come in column by column; the cards take touches once the last is in.
    void ShowTab(int tab);

    int Shown() const { return shownTab; }
    engine::Sprite* TabButton(int tab) const { return tab >= 1 && tab <= 3 ? tabButtons[tab - 1] : nullptr; }
    // Card 1..8 of tab 1..3, its price or buy button, the booster card's info button and labels.
    engine::Sprite* Card(int tab, int card) const;
    engine::Sprite* CardButton(int tab, int card) const;
    engine::Sprite* InfoButton(int card) const { return Valid(card) ? boosterCards[card - 1].info : nullptr; }
    engine::Label* CountLabel(int card) const { return Valid(card) ? boosterCards[card - 1].count : nullptr; }
    engine::Label* UnlockLabel(int card) const {
        return Valid(card) ? boosterCards[card - 1].unlock : nullptr;
    }

private:
    struct PackCard {
        engine::Sprite* card = nullptr;
        engine::Sprite* button = nullptr;
        engine::Label* price = nullptr;
        engine::ParticleSystem* particles = nullptr;
    };
    struct BoosterCardNodes {
        engine::Sprite* card = nullptr;
        engine::Sprite* buy = nullptr;
        engine::Label* buyLabel = nullptr;
        engine::Sprite* info = nullptr;
        engine::Label* count = nullptr;
        engine::Label* unlock = nullptr;
    };
    static bool Valid(int card) { return card >= 1 && card <= 8; }

    void BuildPackCards(int tab, std::array<PackCard, 8>& cards);
    void BuildBoosterCards();
    taps::Group& CardTaps();
    void ParkAll();
    void SwitchTab(int tab);
    void TapPackCard(int card);
    void TapInfo(int card);
    void TapBoosterBuy(int card);
    void BuyBooster(int card);

    Purchase& screen;
    int shownTab = 1;
    std::array<engine::Sprite*, 3> tabButtons{};
    std::array<PackCard, 8> coinCards{};
    std::array<PackCard, 8> diamondCards{};
    std::array<BoosterCardNodes, 8> boosterCards{};
};
