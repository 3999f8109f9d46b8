/*
 * Keeps a grant in memory until its result arrives, then holds it as a JSON entry in saved
 * progress until it is paid. Expect fills a map with one entry per channel, and Delivered moves
 * that entry into the saved list. From there either Settle removes it by ticket, or
 * RedeemLeftovers makes its changes at the next start and empties the list. The map and the ticket
 * counter are shared between threads under one mutex, while the saved list is reached through
 * Storage batches.
 */
#include "foundation/Deliveries.h"

#include "engine/services/Log.h"
#include "foundation/SavedKeys.h"
#include "foundation/Storage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace deliveries {

namespace {

using nlohmann::json;

constexpr const char* kTag = "deliveries";

struct Expected {
    Ticket ticket = 0;
    Grant grant;
};

// Hold this lock for every use of expected() and lastTicket(), since Delivered may run on another
// thread than Expect. As function-local statics, all three are built on first use.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::map<Channel, Expected>& expected() {
    static std::map<Channel, Expected> e;
    return e;
}
// The counter is raised before use, so the first ticket is 1 and 0 can mean "no ticket". It
// restarts with each process, so entries of an earlier run must be redeemed before new tickets are
// issued, or an old number could match a new one.
Ticket& lastTicket() {
    static Ticket t = 0;
    return t;
}

// The sum must already be a long long when it gets here: 2147483647 + 5 added as int would
// overflow first, while here it gives 2147483647.
int Saturated(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The keys a grant may change, and how, each through Storage: nothing a damaged save holds reaches
// any other key. An addition reads a count below 0 as 0 and saturates.
struct Target {
    Change::Op op;
    const char* key;
    void (*make)(const Change& change) = nullptr; // Add, Set, SetText
    int (*stored)() = nullptr;                    // Require: what the value must equal
};
const Target kTargets[] = {
    {Change::Op::Add, savedkey::kCoins, [](const Change& c) { Storage::AddCoins(c.value); }},
    {Change::Op::Add, savedkey::kDiamonds, [](const Change& c) { Storage::AddDiamonds(c.value); }},
    {Change::Op::Add, savedkey::kLife,
     [](const Change& c) {
         Storage::SetLife(Saturated(static_cast<long long>(Storage::GetTotalLife()) + c.value));
     }},
    {Change::Op::Add, savedkey::kBoostNoBurn, [](const Change& c) { Storage::SetBoostNoBurn(c.value); }},
    {Change::Op::Set, savedkey::kClaimDay, [](const Change& c) { Storage::DailyClaim::SetDay(c.value); }},
    {Change::Op::Require, savedkey::kClaimDay, nullptr, Storage::DailyClaim::GetDay},
    {Change::Op::SetText, savedkey::kLastClaimDate,
     [](const Change& c) { Storage::DailyClaim::SetDate(c.text); }},
};

// Operation and key must match together: the claim day can be set or required, but an "add" on it
// finds no target and gets its whole entry rejected.
const Target* TargetOf(Change::Op op, const std::string& key) {
    for (const Target& t : kTargets)
        if (t.op == op && key == t.key) return &t;
    return nullptr;
}

// These words are stored in the save. Renaming one makes entries written with the old word
// unreadable to OpOf, and Apply then drops them.
const char* OpName(Change::Op op) {
    switch (op) {
    case Change::Op::Add:
        return "add";
    case Change::Op::Set:
        return "set";
    case Change::Op::SetText:
        return "settext";
    case Change::Op::Require:
        return "require";
    }
    return "";
}

// Searches through OpName, so both directions share one spelling. A new operation has to join this
// list too, or its saved entries are refused.
std::optional<Change::Op> OpOf(const std::string& name) {
    for (Change::Op op : {Change::Op::Add, Change::Op::Set, Change::Op::SetText, Change::Op::Require})
        if (name == OpName(op)) return op;
    return std::nullopt;
}

json ToJson(Ticket ticket, const Grant& grant) {
    json changes = json::array();
    for (const Change& c : grant.changes) {
        json one = {{"op", OpName(c.op)}, {"key", c.key}};
        if (c.op == Change::Op::SetText)
            one["text"] = c.text;
        else
            one["value"] = c.value;
        changes.push_back(std::move(one));
    }
    return {{"ticket", ticket}, {"what", grant.what}, {"changes", std::move(changes)}};
}

// The pending entries as saved; a damaged value reads as none (and says so).
json ReadPending() {
    const std::string text = Storage::PendingDeliveries::Get();
    if (text.empty()) return json::array();
    json list = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!list.is_array()) {
        engine::Log::error(kTag, std::string("the saved ") + kPendingKey + " is damaged; dropped: " + text);
        return json::array();
    }
    return list;
}

// An empty list is stored as an empty string rather than "[]", which is what RedeemLeftovers tests
// to leave early.
void WritePending(const json& list) {
    Storage::PendingDeliveries::Set(list.empty() ? std::string() : list.dump());
}

// A malformed entry reads as ticket 0, which is never issued, so Settle leaves it in the list. The
// contains test must precede the lookup, because a const json object may not be indexed by a
// missing key.
Ticket TicketOf(const json& entry) {
    if (!entry.is_object() || !entry.contains("ticket") || !entry["ticket"].is_number_unsigned()) return 0;
    return entry["ticket"].get<Ticket>();
}

std::string WhatOf(const json& entry) {
    if (!entry.is_object() || !entry.contains("what") || !entry["what"].is_string()) return "a delivery";
    return entry["what"].get<std::string>();
}

// Makes one saved grant; false (nothing changed) when it is malformed or its requirement fails.
bool Apply(const json& entry) {
    const json* changes = entry.is_object() && entry.contains("changes") ? &entry["changes"] : nullptr;
    if (changes == nullptr || !changes->is_array()) return false;
    std::vector<Change> parsed;
    for (const json& c : *changes) {
        if (!c.is_object() || !c.contains("op") || !c["op"].is_string() || !c.contains("key") ||
            !c["key"].is_string())
            return false;
        std::optional<Change::Op> op = OpOf(c["op"].get<std::string>());
        if (!op) return false;
        Change change;
        change.op = *op;
        change.key = c["key"].get<std::string>();
        // Checked during parsing, so the later loops can use TargetOf's result without a null
        // test.
        if (!TargetOf(*op, change.key)) return false;
        if (*op == Change::Op::SetText) {
            if (!c.contains("text") || !c["text"].is_string()) return false;
            change.text = c["text"].get<std::string>();
        } else {
            if (!c.contains("value") || !c["value"].is_number_integer()) return false;
            // The size is compared as 64 bits before narrowing: 3000000000 becomes 2147483647
            // instead of wrapping to a negative number.
            if (c["value"].is_number_unsigned())
                change.value = c["value"].get<std::uint64_t>() > INT_MAX ? INT_MAX : c["value"].get<int>();
            else
                change.value = Saturated(c["value"].get<long long>());
            // A grant only ever adds.
            if (*op == Change::Op::Add && change.value <= 0) return false;
        }
        parsed.push_back(std::move(change));
    }
    // Requirements are tested after the whole entry has parsed and before any change is made. A
    // grant that requires claim day 3 and also sets it to 4 is thus compared with the old day.
    for (const Change& c : parsed)
        if (c.op == Change::Op::Require && TargetOf(c.op, c.key)->stored() != c.value) return false;
    for (const Change& c : parsed) {
        const Target* target = TargetOf(c.op, c.key);
        if (target->make) target->make(c);
    }
    return true;
}

} // namespace

// An empty grant still gets a ticket and also removes the channel's older expectation, so a late
// result cannot book that one. Settling such a ticket finds no entry.
Ticket Expect(Channel channel, Grant grant) {
    std::lock_guard<std::mutex> lock(mutex());
    const Ticket ticket = ++lastTicket();
    // A result that grants nothing has nothing to book.
    if (grant.changes.empty())
        expected().erase(channel);
    else
        expected()[channel] = Expected{ticket, std::move(grant)};
    return ticket;
}

void Forget(Channel channel) {
    std::lock_guard<std::mutex> lock(mutex());
    expected().erase(channel);
}

void Delivered(Channel channel) {
    std::optional<Expected> delivery;
    {
        // Taken out first: the store is never called with this lock held.
        std::lock_guard<std::mutex> lock(mutex());
        auto it = expected().find(channel);
        if (it == expected().end()) return;
        // Taking the entry out under the lock makes a repeated callback find nothing, so one
        // expectation is booked once.
        delivery = std::move(it->second);
        expected().erase(it);
    }
    Storage::Batch batch;
    json list = ReadPending();
    list.push_back(ToJson(delivery->ticket, delivery->grant));
    WritePending(list);
}

void Settle(Ticket ticket) {
    if (ticket == 0) return;
    Storage::Batch batch;
    json list = ReadPending();
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [ticket](const json& entry) { return TicketOf(entry) == ticket; }),
               list.end());
    // With no matching entry the saved list is not rewritten.
    if (list.size() != before) WritePending(list);
}

int RedeemLeftovers() {
    // Opened before the first grant and closed after the list is emptied, so the payments and the
    // removal reach the disk together.
    Storage::Batch batch;
    if (Storage::PendingDeliveries::Get().empty()) return 0;
    const json list = ReadPending();
    int granted = 0;
    for (const json& entry : list) {
        const std::string what = WhatOf(entry);
        // Entries are applied in saved order, so a later requirement sees what earlier grants
        // changed.
        if (Apply(entry)) {
            ++granted;
            engine::Log::info(kTag, "granted " + what + ", delivered before the game stopped");
        } else {
            engine::Log::warning(kTag, "dropped " + what + " delivered before the game stopped: " +
                                           "it no longer applies or is damaged (" + entry.dump() + ")");
        }
    }
    // Dropped entries go as well, and so does text that could not be parsed, so neither is tried
    // again at the next start.
    WritePending(json::array());
    return granted;
}

// The ticket counter keeps its value, so a ticket handed out earlier is not issued a second time
// in this process.
void Reset() {
    std::lock_guard<std::mutex> lock(mutex());
    expected().clear();
}

} // namespace deliveries
