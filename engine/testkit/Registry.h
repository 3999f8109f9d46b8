#pragma once

#include "engine/services/Jni.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Application;
}

namespace engine::testkit {

// Forward-declared only: the core's Application.h cannot share a file with the services'
// Platform.h (see PlatformAccess.h), and the game's registration code may need the latter.
using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;
using GlobalsReset = std::function<void()>;
using GlobalsDump = std::function<nlohmann::json()>;
// A native entry point as the Java side calls it.
using NativeEntryPoint = void (*)(engine::JNIEnv*, engine::jobject);

// Names under which the game registers its three native callbacks.
inline constexpr std::string_view kPurchaseCompleted = "purchase-completed";
inline constexpr std::string_view kRewardCompleted = "reward-completed";
inline constexpr std::string_view kRewardClosed = "reward-closed";

// What the driver knows of the game. The engine knows nothing of it, so the game registers here
// how to make its application object, how to put its globals back to their start values (a
// "process start"), its native entry points by name and, optionally, a JSON view of its globals.
// Process-wide; registering again replaces the earlier entry.
class Registry {
public:
    static void registerApplication(ApplicationFactory factory);
    static void registerGlobalsReset(GlobalsReset reset);
    // A null function removes the name.
    static void registerNativeEntryPoint(std::string_view name, NativeEntryPoint entryPoint);
    static void registerGlobalsDump(GlobalsDump dump);

    static const ApplicationFactory& applicationFactory();
    static const GlobalsReset& globalsReset();
    static const GlobalsDump& globalsDump();
    // The entry point registered under the name, or null.
    static NativeEntryPoint nativeEntryPoint(std::string_view name);
    // Registered entry point names, sorted.
    static std::vector<std::string> nativeEntryPointNames();

    // Forgets every registration (for tests of the driver itself).
    static void clear();
};

} // namespace engine::testkit
