#include "foundation/Deliveries.h"

#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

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

using engine::SettingsStore;
using nlohmann::json;

constexpr const char* kTag = "deliveries";

struct Expected {
    Ticket ticket = 0;
    Grant grant;
};

std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::map<Channel, Expected>& expected() {
    static std::map<Channel, Expected> e;
    return e;
}
Ticket& lastTicket() {
    static Ticket t = 0;
    return t;
}

// The keys a grant may change, and how: nothing a damaged save holds reaches any other key.
bool Allowed(Change::Op op, const std::string& key) {
    static const char* const kCounts[] = {savedkey::kCoins, savedkey::kDiamonds, savedkey::kLife,
                                          savedkey::kBoostNoBurn};
    switch (op) {
    case Change::Op::Add:
        return std::any_of(std::begin(kCounts), std::end(kCounts), [&](const char* k) { return key == k; });
    case Change::Op::Set:
    case Change::Op::Require:
        return key == savedkey::kClaimDay;
    case Change::Op::SetText:
        return key == savedkey::kLastClaimDate;
    }
    return false;
}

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
json ReadPending(SettingsStore& store) {
    const std::string text = store.getStringForKey(kPendingKey);
    if (text.empty()) return json::array();
    json list = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!list.is_array()) {
        engine::Log::error(kTag, std::string("the saved ") + kPendingKey + " is damaged; dropped: " + text);
        return json::array();
    }
    return list;
}

void WritePending(SettingsStore& store, const json& list) {
    store.setStringForKey(kPendingKey, list.empty() ? std::string() : list.dump());
}

Ticket TicketOf(const json& entry) {
    if (!entry.is_object() || !entry.contains("ticket") || !entry["ticket"].is_number_unsigned()) return 0;
    return entry["ticket"].get<Ticket>();
}

std::string WhatOf(const json& entry) {
    if (!entry.is_object() || !entry.contains("what") || !entry["what"].is_string()) return "a delivery";
    return entry["what"].get<std::string>();
}

int Saturated(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Makes one saved grant; false (nothing changed) when it is malformed or its requirement fails.
bool Apply(SettingsStore& store, const json& entry) {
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
        if (!Allowed(*op, change.key)) return false;
        if (*op == Change::Op::SetText) {
            if (!c.contains("text") || !c["text"].is_string()) return false;
            change.text = c["text"].get<std::string>();
        } else {
            if (!c.contains("value") || !c["value"].is_number_integer()) return false;
            if (c["value"].is_number_unsigned())
                change.value = c["value"].get<std::uint64_t>() > INT_MAX ? INT_MAX : c["value"].get<int>();
            else
                change.value = Saturated(c["value"].get<long long>());
            // A grant only ever adds.
            if (*op == Change::Op::Add && change.value <= 0) return false;
        }
        parsed.push_back(std::move(change));
    }
    for (const Change& c : parsed)
        if (c.op == Change::Op::Require && store.getIntegerForKey(c.key) != c.value) return false;
    for (const Change& c : parsed) {
        switch (c.op) {
        case Change::Op::Add: {
            const long long now = std::max(0, store.getIntegerForKey(c.key));
            store.setIntegerForKey(c.key, Saturated(now + c.value));
            break;
        }
        case Change::Op::Set:
            store.setIntegerForKey(c.key, c.value);
            break;
        case Change::Op::SetText:
            store.setStringForKey(c.key, c.text);
            break;
        case Change::Op::Require:
            break;
        }
    }
    return true;
}

} // namespace

Ticket Expect(Channel channel, Grant grant) {
    std::lock_guard<std::mutex> lock(mutex());
    const Ticket ticket = ++lastTicket();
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
        delivery = std::move(it->second);
        expected().erase(it);
    }
    SettingsStore& store = SettingsStore::getInstance();
    SettingsStore::Batch batch(store);
    json list = ReadPending(store);
    list.push_back(ToJson(delivery->ticket, delivery->grant));
    WritePending(store, list);
}

void Settle(Ticket ticket) {
    if (ticket == 0) return;
    SettingsStore& store = SettingsStore::getInstance();
    SettingsStore::Batch batch(store);
    json list = ReadPending(store);
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [ticket](const json& entry) { return TicketOf(entry) == ticket; }),
               list.end());
    if (list.size() != before) WritePending(store, list);
}

int RedeemLeftovers() {
    SettingsStore& store = SettingsStore::getInstance();
    SettingsStore::Batch batch(store);
    if (store.getStringForKey(kPendingKey).empty()) return 0;
    const json list = ReadPending(store);
    int granted = 0;
    for (const json& entry : list) {
        const std::string what = WhatOf(entry);
        if (Apply(store, entry)) {
            ++granted;
            engine::Log::info(kTag, "granted " + what + ", delivered before the game stopped");
        } else {
            engine::Log::warning(kTag, "dropped " + what + " delivered before the game stopped: " +
                                           "it no longer applies or is damaged (" + entry.dump() + ")");
        }
    }
    WritePending(store, json::array());
    return granted;
}

void Reset() {
    std::lock_guard<std::mutex> lock(mutex());
    expected().clear();
}

} // namespace deliveries
