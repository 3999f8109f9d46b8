#include "app/WindowMode.h"

#include "engine/desktop/WindowHost.h"
#include "engine/services/FileUtils.h"
#include "engine/testkit/Driver.h"
#include "engine/testkit/Registry.h"
#include "foundation/DriverRegistration.h"

#include <ctime>
#include <iostream>

namespace galley {

int RunWindow(const WindowOptions& options) {
    using engine::desktop::WindowHost;
    namespace testkit = engine::testkit;

    if (!WindowHost::displayAvailable()) {
        std::cerr << "galley: there is no display here (DISPLAY is not set), so no window can open.\n"
                     "Any screen can be looked at headless instead, as a PNG:\n"
                     "  galley --headless --script tools/scripts/first-run.galley --screenshot shot.png\n"
                     "(or a 'screenshot FILE.png' line anywhere in a script).\n";
        return 2;
    }
    RegisterGameWithDriver();

    // The store's answers go to the game's native entry points, as the Java side would call them.
    testkit::Driver* driver = nullptr;
    auto fire = [&driver](std::string_view name) {
        if (driver) driver->fireNative(name);
    };
    engine::desktop::WindowConfig config;
    config.assetFolder = options.assets;
    config.runSeconds = options.seconds;
    config.screenshotOnExit = options.screenshot;
    config.store.rewardCompleted = [fire] { fire(testkit::kRewardCompleted); };
    config.store.rewardClosed = [fire] { fire(testkit::kRewardClosed); };
    config.store.purchaseCompleted = [fire](const std::string&) { fire(testkit::kPurchaseCompleted); };

    WindowHost host(config);
    if (!host.open()) {
        std::cerr << "galley: " << host.error() << "\n";
        return 2;
    }

    testkit::BootOptions boot;
    boot.frameWidth = host.windowSize().width;
    boot.frameHeight = host.windowSize().height;
    boot.saveFolder = options.saveDir.empty() ? engine::FileUtils::defaultWritablePath() : options.saveDir;
    boot.seed = options.seed;
    boot.clockStart = static_cast<double>(std::time(nullptr));
    boot.assetFolder = options.assets;
    // The engine's services are reset by the boot; the desktop answers go in right after.
    boot.beforeLaunch = [&host](testkit::Driver&) { host.installServices(); };

    testkit::Driver game(boot);
    driver = &game;
    if (!game.boot()) {
        std::cerr << "galley: the game did not launch\n";
        return 1;
    }
    std::cout << "galley: playing in a window (mouse = touch, Escape / Backspace = back; close the "
                 "window to quit)\n"
              << std::flush;
    return host.run();
}

} // namespace galley
