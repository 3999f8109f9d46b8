/*
 * Keeps what the game hands to the driver in one process-wide record that the static methods of
 * Registry read and write. Setters overwrite their slot, the std::function getters return
 * references into the record, and clear() assigns an empty record over it.
 */
#include "engine/testkit/Registry.h"

#include <map>

namespace engine::testkit {

namespace {

struct Registrations {
    ApplicationFactory factory;
    GlobalsReset reset;
    GlobalsDump dump;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, NativeEntryPoint, std::less<>> natives;
};

// Built on first use, so static initialisers in other files can register in whatever order they
// run.
Registrations& registrations() {
    static Registrations r;
    return r;
}

} // namespace

void Registry::registerApplication(ApplicationFactory factory) {
    registrations().factory = std::move(factory);
}

void Registry::registerGlobalsReset(GlobalsReset reset) {
    registrations().reset = std::move(reset);
}

void Registry::registerNativeEntryPoint(std::string_view name, NativeEntryPoint entryPoint) {
    auto& natives = registrations().natives;
    if (entryPoint) {
        natives.insert_or_assign(std::string(name), entryPoint);
    } else if (auto it = natives.find(name); it != natives.end()) {
        natives.erase(it);
    }
}

void Registry::registerGlobalsDump(GlobalsDump dump) {
    registrations().dump = std::move(dump);
}

// Empty until something is registered; calling an empty std::function throws
// std::bad_function_call, so callers test it first.
const ApplicationFactory& Registry::applicationFactory() {
    return registrations().factory;
}

const GlobalsReset& Registry::globalsReset() {
    return registrations().reset;
}

const GlobalsDump& Registry::globalsDump() {
    return registrations().dump;
}

NativeEntryPoint Registry::nativeEntryPoint(std::string_view name) {
    const auto& natives = registrations().natives;
    auto it = natives.find(name);
    return it == natives.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::nativeEntryPointNames() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : registrations().natives) names.push_back(name);
    return names;
}

void Registry::clear() {
    registrations() = Registrations{};
}

} // namespace engine::testkit
