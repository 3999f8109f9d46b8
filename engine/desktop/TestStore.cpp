/*
 * Answers the game's ad and purchase calls without any real store. install() hands the bridge
 * handlers that merely report, start a countdown or queue an item, and update() later runs the
 * game's hooks. The handlers hold a pointer to this object, so they must be unregistered before it
 * goes, which the destructor does.
 */
#include "engine/desktop/TestStore.h"

#include "engine/services/JavaBridge.h"
#include "engine/services/Log.h"

#include <cmath>
#include <cstdio>

namespace engine::desktop {

namespace {
constexpr const char* kVoid = "()V";
constexpr const char* kWithString = "(Ljava/lang/String;)V";
} // namespace

TestStore::TestStore(StoreHooks hooks) : hooks_(std::move(hooks)) {}

TestStore::~TestStore() {
    uninstall();
}

void TestStore::install() {
    JavaBridge& bridge = JavaBridge::getInstance();
    bridge.registerStaticMethod(kAdsClass, "showRewardedVideo", kVoid, [this](const std::string&) {
        // A second request leaves the running countdown as it is, so one video gives one reward.
        if (videoPlaying_) {
            report("rewarded video asked for while one plays: ignored");
            return 0;
        }
        report("rewarded video (test ad): playing for 2 s");
        videoPlaying_ = true;
        videoLeft_ = kVideoSeconds;
        return 0;
    });
    bridge.registerStaticMethod(kAdsClass, "showInterstitialAd", kVoid, [this](const std::string&) {
        report("interstitial ad (test ad): shown and closed");
        return 0;
    });
    bridge.registerStaticMethod(kAdsClass, "showMoreGames", kVoid, [this](const std::string&) {
        report("more games page (test): not opened on the desktop");
        return 0;
    });
    bridge.registerStaticMethod(kPurchaseClass, "PurchaseItem", kWithString, [this](const std::string& item) {
        report("purchase (test store): \"" + item + "\" completed");
        pendingPurchases_.push_back(item);
        return 0;
    });
    installed_ = true;
}

void TestStore::uninstall() {
    if (!installed_) return;
    JavaBridge& bridge = JavaBridge::getInstance();
    bridge.unregisterStaticMethod(kAdsClass, "showRewardedVideo", kVoid);
    bridge.unregisterStaticMethod(kAdsClass, "showInterstitialAd", kVoid);
    bridge.unregisterStaticMethod(kAdsClass, "showMoreGames", kVoid);
    bridge.unregisterStaticMethod(kPurchaseClass, "PurchaseItem", kWithString);
    installed_ = false;
}

void TestStore::update(double dt) {
    // Purchases first: each hook may ask for more (they wait for the next update).
    std::vector<std::string> purchases;
    // Swapping leaves the loop its own list: a hook that buys again appends to the member, which
    // would otherwise invalidate the iteration.
    purchases.swap(pendingPurchases_);
    for (const std::string& item : purchases)
        if (hooks_.purchaseCompleted) hooks_.purchaseCompleted(item);

    if (!videoPlaying_) return;
    // A negative, infinite or NaN step leaves the countdown unchanged; a NaN would otherwise stay
    // in it for good.
    if (std::isfinite(dt) && dt > 0.0) videoLeft_ -= dt;
    // The small tolerance absorbs rounding: repeatedly subtracting steps such as 0.1 can leave a
    // tiny remainder that would cost one more frame.
    if (videoLeft_ > 1e-9) return;
    // The state is cleared before the hooks run, so a hook may ask for another video and get a
    // fresh countdown.
    videoPlaying_ = false;
    videoLeft_ = 0.0;
    report("rewarded video (test ad): completed and closed");
    if (hooks_.rewardCompleted) hooks_.rewardCompleted();
    if (hooks_.rewardClosed) hooks_.rewardClosed();
}

std::string TestStore::notice() const {
    if (!videoPlaying_) return "";
    char seconds[32];
    // With 1.5 seconds left the notice reads "Rewarded video (test ad) - 1.5 s".
    std::snprintf(seconds, sizeof seconds, "%.1f", videoLeft_ < 0.0 ? 0.0 : videoLeft_);
    return std::string("Rewarded video (test ad) - ") + seconds + " s";
}

void TestStore::report(const std::string& line) {
    log_.push_back(line);
    Log::info("store", line);
    // The print hook replaces standard output only; the kept list and the engine log have the line
    // already.
    if (hooks_.print) {
        hooks_.print(line);
        return;
    }
    std::printf("[store] %s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace engine::desktop
