#pragma once

#include <array>
#include <string>
#include <string_view>

// What the shop sells: the two pack tabs (card 1 paid by a rewarded video, cards 2..8 store
// purchases) and the booster tab (bought with diamonds, unlocked by keys).

namespace shop {

inline constexpr int kCardsPerTab = 8;
inline constexpr int kCoinTab = 1;
inline constexpr int kDiamondTab = 2;
inline constexpr int kBoosterTab = 3;

inline constexpr std::string_view kProductPrefix = "com.velquora.kettlewharf.";

// One card of a pack tab.
struct Pack {
    int amount;
    std::string_view price;   // the button's text
    std::string_view product; // store product name after the prefix; empty for the video card
};

inline constexpr std::array<Pack, kCardsPerTab> kCoinPacks = {{
    {50, "Free", ""},
    {100, "$ 0.99", "coins100"},
    {300, "$ 1.99", "coins300"},
    {500, "$ 2.99", "coins500"},
    {700, "$ 3.99", "coins700"},
    {900, "$ 4.99", "coins900"},
    {1200, "$ 5.99", "coins1200"},
    {1800, "$ 6.99", "coins1800"},
}};

inline constexpr std::array<Pack, kCardsPerTab> kDiamondPacks = {{
    {2, "Free", ""},
    {50, "$ 0.99", "diamond50"},
    {100, "$ 1.99", "diamonds100"},
    {250, "$ 2.99", "diamonds250"},
    {400, "$ 3.99", "diamonds400"},
    {600, "$ 4.99", "diamonds600"},
    {1000, "$ 5.99", "diamonds1000"},
    {1500, "$ 6.99", "diamonds1500"},
}};

// The pack of card 1..8 of tab 1 (coins) or 2 (diamonds); null for anything else.
const Pack* FindPack(int tab, int card);
// "com.velquora.kettlewharf." + the pack's product name; empty for the video card or no pack.
std::string ProductId(int tab, int card);

// The booster kinds in the order of the booster cards.
enum class Booster : int {
    AddCustomer = 1,
    Timer = 2,
    SecondChance = 3, // card 3 ("Give you another chance")
    AutoServe = 4,
    NoBurn = 5,
    InstaCook = 6,
    CupCake = 7,
    DoubleCoin = 8,
};

inline constexpr int kBoosterPrice = 100; // diamonds
// The opacity of a button that takes no tap (a locked booster card's, the tutorial's dimmed ones),
// against a live one's.
inline constexpr int kLockedOpacity = 254;
inline constexpr int kLive = 255;
inline constexpr int kBoostersPerPurchase = 3;

struct BoosterCard {
    Booster kind;
    int keysToUnlock;            // keys of trucks 1 and 2 together
    std::string_view unlockText; // shown while locked
    std::string_view info;       // the info popup's text
    float countX;                // x of the owned-count label on the card
};

inline constexpr std::array<BoosterCard, kCardsPerTab> kBoosterCards = {{
    {Booster::AddCustomer, 0, "Unlock At Level 10", "Add more 3 customer for you", 59.0f},
    {Booster::Timer, 0, "Unlock At Level 10", "Add more 30 seconds for you", 87.0f},
    {Booster::SecondChance, 0, "Unlock At Level 10", "Give you another chance", 72.0f},
    {Booster::AutoServe, 24, "Unlock At Level 25", "Serve instantly to the customers", 38.0f},
    {Booster::NoBurn, 7, "Unlock At Level 8", "Food will be not burn", 51.0f},
    {Booster::InstaCook, 13, "Unlock At Level 14", "Food will cook instantaly", 66.0f},
    {Booster::CupCake, 21, "Unlock At Level 22", "Customers patient level refilled", 72.0f},
    {Booster::DoubleCoin, 16, "Unlock At Level 17", "Give you double coins for each item", 71.0f},
}};

// The booster card 1..8; null outside.
const BoosterCard* FindBoosterCard(int card);
// Keys that count for unlocking: truck 1's and truck 2's.
int UnlockKeys();
bool BoosterUnlocked(int card, int keys);
// The saved count of the card's booster, and adding to it (0 / nothing outside 1..8).
int BoosterCount(int card);
void AddBoosters(int card, int n);

} // namespace shop
