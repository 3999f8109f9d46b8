#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::desktop {

// The game's answers to the store and the ad network, supplied by the game (the engine does not
// know its native entry points).
struct StoreHooks {
    std::function<void()> rewardCompleted;
    std::function<void()> rewardClosed;
    std::function<void(const std::string& item)> purchaseCompleted;
    // Where each call is reported; standard output when unset.
    std::function<void(const std::string& line)> print;
};

// The desktop's stand-in for the phone's ad and purchase services, answering like a store's test
// mode. It registers the static Java methods the game calls:
//   - a rewarded video "plays" for kVideoSeconds with a notice on screen (notice()), then the
//     reward-completed and reward-closed hooks run, in that order;
//   - an interstitial ad and the more-games page are only reported;
//   - a purchase completes at once: the purchase-completed hook runs with the item at the next
//     update, outside the game's own call.
// Every call is reported and kept in log(). Hooks run only from update(), between frames.
class TestStore {
public:
    static constexpr double kVideoSeconds = 2.0;
    static constexpr const char* kAdsClass = "com/brontaplex/adlibrary/ZEPADS";
    static constexpr const char* kPurchaseClass = "org/hearthgl/cpp/PurchaseManager";

    explicit TestStore(StoreHooks hooks = {});
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // Registers the Java-side methods with the bridge (again after a bridge reset).
    void install();
    // Removes them (also done by the destructor when installed).
    void uninstall();
    bool isInstalled() const { return installed_; }

    // Advances the video by dt seconds of real time and delivers what is due.
    void update(double dt);

    bool isVideoPlaying() const { return videoPlaying_; }
    double videoRemaining() const { return videoPlaying_ ? videoLeft_ : 0.0; }
    // The line to show over the game while a video plays; "" otherwise.
    std::string notice() const;
    const std::vector<std::string>& log() const { return log_; }

private:
    void report(const std::string& line);

    StoreHooks hooks_;
    bool installed_ = false;
    bool videoPlaying_ = false;
    double videoLeft_ = 0.0;
    std::vector<std::string> pendingPurchases_;
    std::vector<std::string> log_;
};

} // namespace engine::desktop
