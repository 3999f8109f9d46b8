/*
 * Tracks the one request that may be pending and matches it with the flags that report its result.
 * Send ends the earlier request, stores the new one and calls Ask; TakeResult is then polled until
 * it hands the request over once.
 */
#include "meta/ShopRequests.h"

#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"
#include "meta/MetaCommon.h"
#include "meta/ShopTables.h"

#include <string>
#include <utility>

namespace shop {

void Requests::EndEarlier() {
    // Whatever an earlier request left behind can no longer pay: that request was cancelled.
    IS_ITEM_PURCHASED = false;
    // Nor can its result deliver anything.
    deliveries::Forget(deliveries::Channel::Store);
    deliveries::Forget(deliveries::Channel::Video);
}

// Reads `pending`, so Send sets that first. The grant is booked before the store or video is
// called, so even an immediate result finds it.
void Requests::Ask(deliveries::Grant grant) {
    if (pending.kind == RequestKind::Video) {
        ticket = deliveries::Expect(deliveries::Channel::Video, std::move(grant));
        ZEPADS::ShowRewardedVideo(); // clears both reward flags first
        return;
    }
    ticket = deliveries::Expect(deliveries::Channel::Store, std::move(grant));
    IS_REWARD_CLOSED = false;
    IS_REWARD_COMPLTED = false;
    const std::string product = ProductId(pending.tab, pending.card);
    ZEPADS::PurchaseItem(product.c_str());
}

// A video must be both closed and completed; one closed early stays pending.
std::optional<Requests::Paid> Requests::TakeResult() {
    if (pending.kind == RequestKind::Store && IS_ITEM_PURCHASED) {
        IS_ITEM_PURCHASED = false;
    } else if (pending.kind == RequestKind::Video && IS_REWARD_CLOSED && IS_REWARD_COMPLTED) {
        IS_REWARD_CLOSED = false;
        IS_REWARD_COMPLTED = false;
    } else {
        return std::nullopt;
    }
    Paid paid{pending, std::exchange(ticket, 0)};
    pending = {};
    return paid;
}

void Requests::DropVideo(int card) {
    if (pending.kind != RequestKind::Video || pending.card != card) return;
    pending = {};
    ticket = 0;
    deliveries::Forget(deliveries::Channel::Video);
}

// Tab 1, card 3 gives "300 coins (shop)" and adds 300 to the saved coins.
deliveries::Grant Requests::PackGrant(int tab, int card) {
    const Pack* pack = FindPack(tab, card);
    if (pack == nullptr || (tab != kCoinTab && tab != kDiamondTab)) return {};
    const bool coins = tab == kCoinTab;
    return {
        meta::Format("%d ", pack->amount) + (coins ? "coins (shop)" : "diamonds (shop)"),
        {{deliveries::Change::Op::Add, coins ? savedkey::kCoins : savedkey::kDiamonds, pack->amount, {}}}};
}

} // namespace shop
