#pragma once

// The daily reward (the purchase screen with PSCENENO 2) on a set clock, with a Java side that
// counts the rewarded videos asked for.

#include "SetClockFixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/JavaBridge.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"
#include "meta/Purchase.h"

#include <string>

class DailyTest : public SetClockTest {
protected:
    // As `claimDay`: nothing saved before the boot, so the first run seeds the game.
    static constexpr int kFirstRun = -1000;

    // Boots at `at` with "ClaimDay" and "LoginDayTime" saved.
    void BootDaily(const LocalMoment& at, int claimDay, const std::string& lastClaim, bool tutorial = false) {
        BootDailyAtEpoch(Epoch(at), claimDay, lastClaim, tutorial);
    }
    void BootDailyAtEpoch(double epoch, int claimDay, const std::string& lastClaim, bool tutorial = false) {
        videos = 0;
        std::function<void()> seed;
        if (claimDay != kFirstRun)
            seed = [claimDay, lastClaim] {
                Store().setIntegerForKey("ClaimDay", claimDay);
                Store().setStringForKey("LoginDayTime", lastClaim);
                Store().setIntegerForKey("TotalCoins", 100);
                Store().setIntegerForKey("TotalDiamonds", 50);
            };
        BootAtEpoch(epoch, seed, [this, tutorial](engine::testkit::Driver&) {
            engine::JavaBridge::getInstance().registerStaticMethod(ZEPADS::kAdsClass, "showRewardedVideo",
                                                                   "()V", [this](const std::string&) {
                                                                       ++videos;
                                                                       return 0;
                                                                   });
            HINT_DAILY_SHOW = tutorial;
        });
    }

    // Pushes the daily reward as the level map does; with `settle` waits until its close button
    // takes touches.
    Purchase* Open(bool settle = true) {
        PSCENENO = 2;
        Director()->pushScene(Purchase::createScene());
        D().advanceFrames(1);
        if (settle) D().advance(1.6);
        return Daily();
    }
    Purchase* Daily() { return dynamic_cast<Purchase*>(Screen()); }
    const daily::Nodes& N() { return Daily()->DailyNodes(); }

    // Taps the marker and waits until the claim buttons are live.
    void OpenPopup() {
        ASSERT_TRUE(D().tapNode(N().claimMarker));
        D().advance(1.0);
        ASSERT_EQ(Daily()->ClaimPopupState(), daily::Open);
    }

    void FinishVideo() {
        D().fireNative("reward-completed");
        D().fireNative("reward-closed");
    }

    bool MarkerShown() { return N().claimMarker->getPosition() != ParkPosition; }
    std::string MarkerDayImage(int day) {
        return N().dayItems[static_cast<std::size_t>(day - 1)]->getImageName();
    }

    int videos = 0;
};
