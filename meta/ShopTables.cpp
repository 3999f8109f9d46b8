/*
 * Looks up shop cards by their 1-based number and ties each booster card to its own counter in
 * saved progress. FindPack and FindBoosterCard do the range checks, so the other functions only
 * have to handle a null result. Nothing here charges a price.
 */
#include "meta/ShopTables.h"

#include "foundation/Storage.h"

#include <string>

namespace shop {

// The pointer leads into a constant table and stays valid for the whole run. The booster tab has
// no packs, so it gives null like an unknown tab.
const Pack* FindPack(int tab, int card) {
    if (card < 1 || card > kCardsPerTab) return nullptr;
    if (tab == kCoinTab) return &kCoinPacks[card - 1];
    if (tab == kDiamondTab) return &kDiamondPacks[card - 1];
    return nullptr;
}

// Card 2 of tab 1 gives the prefix followed by "coins100".
std::string ProductId(int tab, int card) {
    const Pack* pack = FindPack(tab, card);
    if (pack == nullptr || pack->product.empty()) return {};
    return std::string(kProductPrefix) + std::string(pack->product);
}

const BoosterCard* FindBoosterCard(int card) {
    if (card < 1 || card > kCardsPerTab) return nullptr;
    return &kBoosterCards[card - 1];
}

int UnlockKeys() {
    return Storage::GetTruckKeys(1, 2);
}

// Card 4 needs 24 keys: 23 keep it locked, 24 open it. A card outside 1..8 counts as locked
// whatever the keys.
bool BoosterUnlocked(int card, int keys) {
    const BoosterCard* c = FindBoosterCard(card);
    return c != nullptr && keys >= c->keysToUnlock;
}

int BoosterCount(int card) {
    const BoosterCard* c = FindBoosterCard(card);
    if (c == nullptr) return 0;
    switch (c->kind) {
    case Booster::AddCustomer:
        return Storage::GetBoostAddCustomer();
    case Booster::Timer:
        return Storage::GetBoostTimer();
    case Booster::SecondChance:
        return Storage::GetBoostSecondChance();
    case Booster::AutoServe:
        return Storage::GetBoostAutoServe();
    case Booster::NoBurn:
        return Storage::GetBoostNoBurn();
    case Booster::InstaCook:
        return Storage::GetBoostInstaCook();
    case Booster::CupCake:
        return Storage::GetBoostCupCake();
    case Booster::DoubleCoin:
        return Storage::GetBoostDoubleCoin();
    }
    return 0;
}

// n goes to the setter as given, without BoosterCount being added first.
void AddBoosters(int card, int n) {
    const BoosterCard* c = FindBoosterCard(card);
    if (c == nullptr) return;
    switch (c->kind) {
    case Booster::AddCustomer:
        Storage::SetBoostAddCustomer(n);
        break;
    case Booster::Timer:
        Storage::SetBoostTimer(n);
        break;
    case Booster::SecondChance:
        Storage::SetBoostSecondChance(n);
        break;
    case Booster::AutoServe:
        Storage::SetBoostAutoServe(n);
        break;
    case Booster::NoBurn:
        Storage::SetBoostNoBurn(n);
        break;
    case Booster::InstaCook:
        Storage::SetBoostInstaCook(n);
        break;
    case Booster::CupCake:
        Storage::SetBoostCupCake(n);
        break;
    case Booster::DoubleCoin:
        Storage::SetBoostDoubleCoin(n);
        break;
    }
}

} // namespace shop
