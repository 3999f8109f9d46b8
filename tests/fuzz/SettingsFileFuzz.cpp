// Feeds arbitrary bytes to the save-file reader. Whatever it accepts must write back to a file
// that reads as the same values.
#include "engine/services/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto values = engine::SettingsStore::parse(text);
    if (!values) return 0;
    auto again = engine::SettingsStore::parse(engine::SettingsStore::serialize(*values));
    if (!again || *again != *values) __builtin_trap();
    return 0;
}
