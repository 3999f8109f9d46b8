/*
 * Connects the game to the driver's registry by handing over functions that start, reset and
 * inspect it. The driver's application comes from running the real start hook and then emptying
 * the owner, so both ways of starting share one path. The globals dump walks the same table that
 * ResetGameState writes through.
 */
#include "foundation/DriverRegistration.h"

#include "engine/core/Application.h"
#include "engine/services/JavaBridge.h"
#include "engine/testkit/NodeQuery.h"
#include "engine/testkit/Registry.h"
#include "foundation/GameApplication.h"
#include "foundation/GameState.h"
#include "foundation/NativeCallbacks.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace {

// The application as the host gets it: the start hook installs it in the owner, and the driver
// takes it from there to install it itself.
std::unique_ptr<engine::Application> ApplicationFromStartHook() {
    GameStartHook(engine::JavaBridge::getInstance().env());
    // Empties the owner, so the caller alone holds the application the hook just installed and
    // decides when it is destroyed.
    return engine::ApplicationOwner::replace(nullptr);
}

nlohmann::json GlobalsAsJson() {
    // A json object sorts its keys, so the dump comes out by name and not in table order.
    nlohmann::json out = nlohmann::json::object();
    for (const GlobalEntry& entry : GameStateGlobals()) {
        std::visit(
            [&](auto value) {
                // Floats as they print (0.8, not 0.800000011920929).
                if constexpr (std::is_same_v<decltype(value), float>)
                    out[std::string(entry.name)] = engine::testkit::tidy(value);
                else
                    out[std::string(entry.name)] = value;
            },
            entry.Get());
    }
    return out;
}

} // namespace

void RegisterGameWithDriver() {
    using engine::testkit::Registry;
    Registry::registerApplication(ApplicationFromStartHook);
    Registry::registerGlobalsReset(ResetGameState);
    Registry::registerGlobalsDump(GlobalsAsJson);
    // The JNI functions themselves are registered, so a call through the driver runs the same code
    // as one from Java.
    Registry::registerNativeEntryPoint(engine::testkit::kPurchaseCompleted,
                                       Java_org_hearthgl_cpp_PurchaseManager_PurchaseCompleted);
    Registry::registerNativeEntryPoint(engine::testkit::kRewardCompleted,
                                       Java_com_brontaplex_adlibrary_ZEPADS_rewardCompleted);
    Registry::registerNativeEntryPoint(engine::testkit::kRewardClosed,
                                       Java_com_brontaplex_adlibrary_ZEPADS_rewardClosed);
}
