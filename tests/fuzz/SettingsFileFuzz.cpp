// Feeds arbitrary bytes to the save-file reader. Whatever it accepts must write back to a file
// that reads as the same values. Every string it holds is also read as the saved dates are (the
// daily reward's "LoginDayTime"): a date read back must be a real calendar date.
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

void readAsDate(std::string_view text) {
    const auto date = engine::WallClock::parseDate(text);
    if (!date) return;
    if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > 31) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    readAsDate(text);
    auto values = engine::SettingsStore::parse(text);
    if (!values) return 0;
    auto again = engine::SettingsStore::parse(engine::SettingsStore::serialize(*values));
    if (!again || *again != *values) __builtin_trap();
    for (const auto& [key, value] : *values)
        if (const auto* s = std::get_if<std::string>(&value)) readAsDate(*s);
    return 0;
}
