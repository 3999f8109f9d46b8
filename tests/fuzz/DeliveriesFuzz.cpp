// Feeds arbitrary bytes, as the saved "PendingDeliveries" would hold them after a hand edit or a
// damaged save, to the start's redemption of pending deliveries. Any crash or sanitizer report is
// a finding, and so is a redemption that leaves anything pending, grants more entries than there
// are, takes an allowed count below what it was, or changes a key no grant may change.
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "foundation/Deliveries.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SettingsStore::resetInstance(); // memory only
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store.setStringForKey(deliveries::kPendingKey, text);
    store.setIntegerForKey("TotalCoins", 100);
    store.setIntegerForKey("isonce", 1);
    const std::size_t keysBefore = store.values().size();

    const int granted = deliveries::RedeemLeftovers();
    if (granted < 0 || static_cast<std::size_t>(granted) > size) __builtin_trap();
    if (!store.getStringForKey(deliveries::kPendingKey).empty()) __builtin_trap();
    if (store.getIntegerForKey("TotalCoins") < 100) __builtin_trap();
    if (store.getIntegerForKey("isonce") != 1) __builtin_trap();
    // At most the six keys a grant may change are new.
    if (store.values().size() > keysBefore + 6) __builtin_trap();
    engine::Log::clear();
    return 0;
}
