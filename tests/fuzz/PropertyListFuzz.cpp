// Feeds arbitrary bytes to the property-list reader and reads the tree back in every way the game
// does. Any crash, sanitizer report or broken invariant is a finding.
#include "engine/services/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void readAll(const engine::Value& v, int depth) {
    (void)v.asInt();
    (void)v.asInt64();
    (void)v.asFloat();
    (void)v.asBool();
    (void)v.asString();
    (void)v.get("Customer").asInt();
    (void)v.at(v.size()).asInt(); // one past the end
    if (depth > engine::kPropertyListMaxDepth + 1) __builtin_trap();
    for (const auto& [key, child] : v.asMap()) {
        if (!v.contains(key)) __builtin_trap();
        readAll(child, depth + 1);
    }
    for (const engine::Value& child : v.asArray()) readAll(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Value root = engine::parsePropertyList(text);
    if (root.isNull()) __builtin_trap(); // bad input reads as an empty map, never as nothing
    readAll(root, 0);
    engine::Value copy = root;
    if (!(copy == root)) __builtin_trap();
    return 0;
}
