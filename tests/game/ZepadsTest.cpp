/*
 * Checks the ZEPADS functions that call into Java and the native callbacks through which the host
 * answers. A call goes from ZEPADS to the JavaBridge singleton, where the tests register handlers
 * by class path, method name and signature; an answer comes back through the Java_ functions,
 * which set three global flags. One table of methods drives the call checks and one table of
 * callback sequences drives the flag checks. Bridge and flags are shared by the whole process, so
 * the fixture resets both around each test. The order of callbacks matters, because a close counts
 * only after a completion.
 */
#include "foundation/ZEPADS.h"
#include "engine/services/JavaBridge.h"
#include "foundation/GameState.h"
#include "foundation/NativeCallbacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::JavaBridge;

// One row of the call table: a ZEPADS function with its arguments fixed, and the Java method it
// must reach. An empty optional in the last field means that the method takes no argument, which
// is not the same as receiving an empty string.
struct JavaMethod {
    const char* what;
    std::function<void()> call;
    const char* classPath;
    const char* method;
    const char* signature;
    std::optional<std::string> argument; // what the Java side receives
};

const char* const kAds = "com/brontaplex/adlibrary/ZEPADS";
const char* const kPurchase = "org/hearthgl/cpp/PurchaseManager";
const char* const kActivity = "org/hearthgl/cpp/AppActivity";

// The table is built on first use and returned by reference, so its rows outlive the loop over
// them. A new row is enough to put another function through the lookup, argument and local
// reference checks. Functions that take a text are wrapped in lambdas to fit the parameterless
// call type.
const std::vector<JavaMethod>& Methods() {
    static const std::vector<JavaMethod> methods = {
        {"ShowInterstitialAd", ZEPADS::ShowInterstitialAd, kAds, "showInterstitialAd", "()V", std::nullopt},
        {"ShowRewardedVideo", ZEPADS::ShowRewardedVideo, kAds, "showRewardedVideo", "()V", std::nullopt},
        {"ShowMoreGames", ZEPADS::ShowMoreGames, kAds, "showMoreGames", "()V", std::nullopt},
        {"PurchaseItem", [] { ZEPADS::PurchaseItem("com.velquora.kettlewharf.coins300"); }, kPurchase,
         "PurchaseItem", "(Ljava/lang/String;)V", "com.velquora.kettlewharf.coins300"},
        {"ShowBannerAd", ZEPADS::ShowBannerAd, kAds, "showBannerAd", "()V", std::nullopt},
        {"HideBannerAd", ZEPADS::HideBannerAd, kAds, "hideBannerAd", "()V", std::nullopt},
        {"ShowRectBannerAd", ZEPADS::ShowRectBannerAd, kAds, "showRectBannerAd", "()V", std::nullopt},
        {"HideRectBannerAd", ZEPADS::HideRectBannerAd, kAds, "hideRectBannerAd", "()V", std::nullopt},
        {"ShowRewardedInterstitial", ZEPADS::ShowRewardedInterstitial, kAds, "showRewardedInterstitial",
         "()V", std::nullopt},
        {"ShowAppOpenAd", ZEPADS::ShowAppOpenAd, kAds, "showAppOpenAd", "()V", std::nullopt},
        {"GetBannerHeight", [] { ZEPADS::GetBannerHeight(); }, kAds, "getBannerHeight", "()I", std::nullopt},
        {"TextToSpeech", [] { ZEPADS::TextToSpeech("Order up!"); }, kAds, "textToSpeech",
         "(Ljava/lang/String;)V", "Order up!"},
        {"ShareImage", [] { ZEPADS::ShareImage("/tmp/shot.png"); }, kActivity, "shareImage",
         "(Ljava/lang/String;)V", "/tmp/shot.png"},
        {"PrintValue", [] { ZEPADS::PrintValue("coins=100"); }, kActivity, "PrintValue",
         "(Ljava/lang/String;)V", "coins=100"},
        {"FirebaseEvent", [] { ZEPADS::FirebaseEvent("level_complete"); }, kActivity, "FirebaseEvent",
         "(Ljava/lang/String;)V", "level_complete"},
    };
    return methods;
}

// The reset before a test removes whatever ran earlier in the process left behind. The reset after
// it drops handlers that may hold references to the test's local variables.
class ZepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaBridge::resetInstance();
        ResetGameState();
    }
    void TearDown() override {
        JavaBridge::resetInstance();
        ResetGameState();
    }
    // Looked up at each use instead of being stored, because resetInstance may put another object
    // in its place.
    static JavaBridge& Bridge() { return JavaBridge::getInstance(); }
};

// Without the Java method nothing is called; with it, exactly that method runs once with the
// argument passed on, and no local reference is left behind either way.
TEST_F(ZepadsTest, EachFunctionCallsItsJavaMethodOnlyWhenTheHostHasIt) {
    for (const JavaMethod& m : Methods()) {
        SCOPED_TRACE(m.what);
        // The framework runs SetUp once per test, not once per row. Without this call the previous
        // row's entry would still be in the call log and the next check would fail.
        SetUp();
        m.call();
        EXPECT_TRUE(Bridge().calls().empty()) << "called a method the lookup did not find";
        EXPECT_EQ(Bridge().env()->localRefCount(), 0u);

        // The same name under another signature is a different method.
        Bridge().registerStaticMethod(m.classPath, m.method, "(I)V", [](const std::string&) { return 0; });
        m.call();
        EXPECT_TRUE(Bridge().calls().empty());

        // The handler below captures this vector by reference. The vector dies with the loop pass,
        // but the next row's SetUp, or TearDown after the last row, resets the bridge before
        // anything could call the handler again.
        std::vector<std::string> received;
        Bridge().registerStaticMethod(m.classPath, m.method, m.signature, [&](const std::string& arg) {
            received.push_back(arg);
            return 0;
        });
        m.call();
        // Must stop the test on failure, since the next line indexes the first entry.
        ASSERT_EQ(Bridge().calls().size(), 1u);
        const engine::JavaCall& call = Bridge().calls()[0];
        EXPECT_EQ(call.classPath, m.classPath);
        EXPECT_EQ(call.method, m.method);
        EXPECT_EQ(call.signature, m.signature);
        EXPECT_TRUE(call.found);
        // Compares optionals: a method with signature "()V" must be logged with no argument at
        // all, although its handler is still given a string.
        EXPECT_EQ(call.argument, m.argument);
        EXPECT_EQ(received.size(), 1u);
        EXPECT_EQ(Bridge().env()->localRefCount(), 0u) << "a local reference was not released";
    }
}

TEST_F(ZepadsTest, BannerHeightIsTheJavaResultOrZero) {
    // No handler is registered yet, so the lookup fails and the height falls back to 0.
    EXPECT_EQ(ZEPADS::GetBannerHeight(), 0);
    Bridge().registerStaticMethod(kAds, "getBannerHeight", "()I", [](const std::string&) { return 96; });
    EXPECT_EQ(ZEPADS::GetBannerHeight(), 96);
}

TEST_F(ZepadsTest, ANullTextIsPassedAsAnEmptyString) {
    // Starts out empty so that the check below can tell "never called" from "called with an empty
    // string".
    std::optional<std::string> received;
    Bridge().registerStaticMethod(kPurchase, "PurchaseItem", "(Ljava/lang/String;)V",
                                  [&](const std::string& arg) {
                                      received = arg;
                                      return 0;
                                  });
    ZEPADS::PurchaseItem(nullptr);
    EXPECT_EQ(received, "");
    EXPECT_EQ(Bridge().env()->localRefCount(), 0u);
}

enum class Callback { Completed, Closed, Purchased };

// Runs the callback synchronously, so its flags can be read as soon as this returns.
void Fire(Callback c) {
    engine::JNIEnv* env = JavaBridge::getInstance().env();
    switch (c) {
    case Callback::Completed:
        Java_com_brontaplex_adlibrary_ZEPADS_rewardCompleted(env, nullptr);
        break;
    case Callback::Closed:
        Java_com_brontaplex_adlibrary_ZEPADS_rewardClosed(env, nullptr);
        break;
    case Callback::Purchased:
        Java_org_hearthgl_cpp_PurchaseManager_PurchaseCompleted(env, nullptr);
        break;
    }
}

TEST_F(ZepadsTest, CallbacksSetTheResultFlags) {
    using C = Callback;
    struct Case {
        const char* what;
        std::vector<Callback> sequence;
        bool completed, closed, purchased;
    };
    // Closed sets its flag only if Completed is already set, and it clears nothing. So Closed then
    // Completed gives true, false, while Completed, Closed, Closed leaves both true.
    const Case cases[] = {
        {"watched to the end, then closed", {C::Completed, C::Closed}, true, true, false},
        {"closed early", {C::Closed}, false, false, false},
        {"closed, then a late completion", {C::Closed, C::Completed}, true, false, false},
        {"completed only (not yet closed)", {C::Completed}, true, false, false},
        {"a leftover pair outlives a later early close",
         {C::Completed, C::Closed, C::Closed},
         true,
         true,
         false},
        {"a purchase", {C::Purchased}, false, false, true},
        {"a purchase does not touch the reward flags",
         {C::Completed, C::Purchased, C::Closed},
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Flags from the previous case would otherwise leak in: after the first case, "closed
        // early" would start with both flags set.
        ResetGameState();
        for (Callback cb : c.sequence) Fire(cb);
        EXPECT_EQ(IS_REWARD_COMPLTED.load(), c.completed);
        EXPECT_EQ(IS_REWARD_CLOSED.load(), c.closed);
        EXPECT_EQ(IS_ITEM_PURCHASED.load(), c.purchased);
    }
}

TEST_F(ZepadsTest, CallbacksIgnoreTheirParameters) {
    // Completion has to come first here too, or the close would leave its flag unset.
    Java_com_brontaplex_adlibrary_ZEPADS_rewardCompleted(nullptr, nullptr);
    Java_com_brontaplex_adlibrary_ZEPADS_rewardClosed(nullptr, nullptr);
    Java_org_hearthgl_cpp_PurchaseManager_PurchaseCompleted(nullptr, nullptr);
    EXPECT_TRUE(IS_REWARD_COMPLTED && IS_REWARD_CLOSED && IS_ITEM_PURCHASED);
}

// A pair of flags left by an earlier video (no screen was waiting) must not pay for a new request
// that the player then closes early or that the host cannot show at all.
TEST_F(ZepadsTest, ARewardedVideoRequestForgetsStaleFlags) {
    Fire(Callback::Completed);
    Fire(Callback::Closed);
    IS_ITEM_PURCHASED = true;

    // The stale pair must be cleared even though the Java method is missing and no video will
    // start.
    ZEPADS::ShowRewardedVideo(); // no ad library on this host
    EXPECT_FALSE(IS_REWARD_COMPLTED);
    EXPECT_FALSE(IS_REWARD_CLOSED);
    EXPECT_TRUE(IS_ITEM_PURCHASED) << "a pending purchase is not the video's business";

    Fire(Callback::Completed);
    Fire(Callback::Closed);
    // The handler closes the video while the request is still running. Had the old completion
    // survived until then, this close would count and both flags would end up true.
    Bridge().registerStaticMethod(kAds, "showRewardedVideo", "()V", [](const std::string&) {
        Fire(Callback::Closed); // closed early
        return 0;
    });
    ZEPADS::ShowRewardedVideo();
    EXPECT_FALSE(IS_REWARD_COMPLTED);
    EXPECT_FALSE(IS_REWARD_CLOSED);
}

// The flags the host sets while (or after) showing the requested video stay set for the screen.
TEST_F(ZepadsTest, ARewardedVideoWatchedToTheEndKeepsItsFlags) {
    // These callbacks arrive before ShowRewardedVideo returns, so the flags have to be cleared
    // before the Java call. Clearing them afterwards would wipe out a reward just earned.
    Bridge().registerStaticMethod(kAds, "showRewardedVideo", "()V", [](const std::string&) {
        Fire(Callback::Completed);
        Fire(Callback::Closed);
        return 0;
    });
    ZEPADS::ShowRewardedVideo();
    EXPECT_TRUE(IS_REWARD_COMPLTED);
    EXPECT_TRUE(IS_REWARD_CLOSED);
}

} // namespace
