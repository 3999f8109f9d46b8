#pragma once

#include "foundation/SavedKeys.h"

#include <cstdint>
#include <string>
#include <vector>

// What the Java side delivers (a store purchase, a rewarded video) is booked the moment its
// callback arrives, so that a game that dies before the screen's next frame loses nothing.
//
// A screen that asks the Java side first says what the result will grant (Expect). The callback
// books that grant at once as pending, in the saved key "PendingDeliveries" (Delivered), and only
// then raises the result flag. The screen's per-frame step pays as it always did, and in the same
// booking settles the pending entry (Settle), so the grant lands exactly once. A game killed in
// between finds the entry at its next start and grants it there (RedeemLeftovers), once: the
// grant and the entry's removal are one booking.
//
// The grants are kept as the changes they make to saved progress, so that the next start can
// make them without the screen. What the next start takes from the saved entries is checked: only
// the keys grants change (coins, diamonds, lives, the no-burn booster, the daily claim's day and
// date), only positive additions; a malformed or no longer applying entry is dropped with a
// warning.
namespace deliveries {

struct Change {
    enum class Op {
        Add,     // key += value (a count: read as 0 when below 0, saturating)
        Set,     // key = value
        SetText, // key = text
        Require, // the whole grant is dropped unless key == value at the time it is made
    };
    Op op = Op::Add;
    std::string key;
    int value = 0;
    std::string text;
};

struct Grant {
    // What it is, for the log ("100 coins").
    std::string what;
    std::vector<Change> changes;
};

// Where a result comes from: each has one expected grant at a time.
enum class Channel { Store, Video };

using Ticket = std::uint64_t;

// The game thread, before it asks the Java side: the grant the channel's next result delivers.
// Replaces an expectation not delivered yet (that request was cancelled). The ticket names it.
Ticket Expect(Channel channel, Grant grant);
// The request was given up (a video closed before its end): its result can deliver nothing.
void Forget(Channel channel);
// Any thread (the callbacks): books the channel's expected grant as pending, now. Nothing when
// nothing is expected (a late or repeated callback).
void Delivered(Channel channel);
// The game thread, in the booking (batch) that pays the ticket's grant: takes its pending entry
// out. Nothing when there is none (the result flag came some other way).
void Settle(Ticket ticket);
// At start: makes every grant left pending by a game that stopped before paying it, and takes
// the entries out, in one booking. The number granted.
int RedeemLeftovers();

// The saved key.
inline constexpr const char* kPendingKey = savedkey::kPendingDeliveries;

// Tests: forgets the expectations (not what is booked).
void Reset();

} // namespace deliveries
