/*
 * Exercises a singleton bridge that routes static Java-style calls, keyed by class path, method
 * name and signature, to C++ handlers registered beforehand. A call looks for its own handler,
 * then for the fallback, and otherwise yields zero; either way it is added to a call log that the
 * tests read back. The bridge also supplies a JNIEnv for strings and local references. Bridge and
 * reward flag are shared by the whole process, so the fixture resets both before each test and the
 * bridge again afterwards.
 */
#include "engine/services/JavaBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

using engine::JavaBridge;
using engine::JNIEnv;
using engine::jobject;
using engine::jstring;

namespace {

// Set by the native callback below and cleared in SetUp, so a 1 seen by a test comes from that
// same test.
std::atomic<unsigned char> g_rewardCompleted{0};

} // namespace

// A native entry point shaped like those the Java side calls.
extern "C" void Java_org_example_galley_Host_rewardCompleted(JNIEnv*, jobject) {
    g_rewardCompleted = 1;
}

namespace {

const char* const kAds = "org/example/galley/Ads";

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh instance starts with an empty call log, which lets the tests compare absolute
        // log sizes and indexes.
        JavaBridge::resetInstance();
        g_rewardCompleted = 0;
    }
    void TearDown() override { JavaBridge::resetInstance(); }
    JavaBridge& bridge() { return JavaBridge::getInstance(); }
};

TEST_F(JavaBridgeTest, RegisteredMethodsRunTheirHandler) {
    std::vector<std::string> bought;
    int shown = 0;
    // The handlers capture test locals by reference, so they must not run after the test body
    // ends; TearDown drops the instance that holds them.
    bridge().registerStaticMethod(kAds, "showInterstitialAd", "()V",
                                  [&](const std::string&) { return ++shown; });
    bridge().registerStaticMethod("org/example/galley/Store", "buy", "(Ljava/lang/String;)V",
                                  [&](const std::string& id) {
                                      bought.push_back(id);
                                      return 0;
                                  });
    bridge().registerStaticMethod(kAds, "getBannerHeight", "()I", [](const std::string&) { return 90; });

    EXPECT_TRUE(bridge().findStaticMethod(kAds, "showInterstitialAd", "()V"));
    bridge().callStaticVoidMethod(kAds, "showInterstitialAd", "()V");
    bridge().callStaticVoidMethod("org/example/galley/Store", "buy", "(Ljava/lang/String;)V", "coins100");
    EXPECT_EQ(bridge().callStaticIntMethod(kAds, "getBannerHeight", "()I"), 90);

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(bought, std::vector<std::string>{"coins100"});
    // Three calls give three entries: the lookup with findStaticMethod is not logged.
    ASSERT_EQ(bridge().calls().size(), 3u);
    EXPECT_TRUE(bridge().calls()[1].found);
    EXPECT_EQ(bridge().calls()[1].argument, "coins100");
    EXPECT_FALSE(bridge().calls()[0].argument.has_value());
}

TEST_F(JavaBridgeTest, UnregisteredMethodsDoNothingReturnZeroAndAreLogged) {
    bridge().registerStaticMethod(kAds, "getBannerHeight", "()I", [](const std::string&) { return 90; });

    EXPECT_EQ(bridge().callStaticIntMethod(kAds, "getBannerHeight", "()J"), 0)
        << "the signature is part of the key";
    EXPECT_EQ(bridge().callStaticIntMethod("org/example/Missing", "getBannerHeight", "()I"), 0);
    bridge().callStaticVoidMethod(kAds, "showRewardedVideo", "()V");
    bridge().callStaticVoidMethod(kAds, "textToSpeech", "(Ljava/lang/String;)V", "hello");
    EXPECT_FALSE(bridge().findStaticMethod(kAds, "showRewardedVideo", "()V"));

    const auto& calls = bridge().calls();
    // Four calls were made, and the lookup just before added no entry.
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& c : calls) EXPECT_FALSE(c.found) << c.method;
    EXPECT_EQ(calls[0].signature, "()J");
    EXPECT_EQ(calls[1].classPath, "org/example/Missing");
    EXPECT_EQ(calls[2].method, "showRewardedVideo");
    EXPECT_EQ(calls[3].argument, "hello");

    bridge().clearCalls();
    EXPECT_TRUE(bridge().calls().empty());
}

TEST_F(JavaBridgeTest, AFallbackAnswersEveryMethodNobodyRegistered) {
    bridge().registerStaticMethod(kAds, "getBannerHeight", "()I", [](const std::string&) { return 90; });
    std::vector<std::string> answered;
    bridge().setFallback([&answered](const std::string& argument) {
        answered.push_back(argument);
        return 7;
    });
    // With a fallback set, a lookup succeeds even for a method without a handler, so a true result
    // no longer proves a registration.
    EXPECT_TRUE(bridge().findStaticMethod(kAds, "showRewardedVideo", "()V"));
    EXPECT_EQ(bridge().callStaticIntMethod(kAds, "getBannerHeight", "()I"), 90) << "its own handler first";
    EXPECT_EQ(bridge().callStaticIntMethod(kAds, "getAnything", "()I"), 7);
    bridge().callStaticVoidMethod("org/example/Store", "PurchaseItem", "(Ljava/lang/String;)V", "coins100");
    // The fallback saw two of the three calls, since the registered handler took getBannerHeight.
    // The call without an argument still hands it a string.
    EXPECT_EQ(answered, (std::vector<std::string>{"", "coins100"}));
    const auto& calls = bridge().calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& c : calls) EXPECT_TRUE(c.found) << c.method;
    EXPECT_EQ(calls[2].argument, "coins100");

    // A null function removes the fallback, and unregistered calls go back to returning zero with
    // found false.
    bridge().setFallback(nullptr);
    EXPECT_FALSE(bridge().findStaticMethod(kAds, "showRewardedVideo", "()V"));
    EXPECT_EQ(bridge().callStaticIntMethod(kAds, "getAnything", "()I"), 0);
    EXPECT_FALSE(bridge().calls().back().found);
}

TEST_F(JavaBridgeTest, HandlersMayCallNativeEntryPointsAndUnregisterThemselves) {
    // The host side of a rewarded video: it reports back through the native callback.
    bridge().registerStaticMethod(kAds, "showRewardedVideo", "()V", [](const std::string&) {
        JavaBridge& b = JavaBridge::getInstance();
        Java_org_example_galley_Host_rewardCompleted(b.env(), nullptr);
        // This drops the table entry of the handler that is running right now. The bridge
        // therefore has to keep the callable alive until it returns, whatever happens to the entry
        // meanwhile.
        b.unregisterStaticMethod(kAds, "showRewardedVideo", "()V");
        return 0;
    });
    bridge().callStaticVoidMethod(kAds, "showRewardedVideo", "()V");
    EXPECT_EQ(g_rewardCompleted, 1);

    bridge().callStaticVoidMethod(kAds, "showRewardedVideo", "()V");
    EXPECT_FALSE(bridge().calls().back().found);
}

TEST_F(JavaBridgeTest, JavaStringsRoundTripAndLocalRefsAreReleased) {
    JNIEnv* env = bridge().env();
    jstring s = env->NewStringUTF("com.example.coins100");
    EXPECT_STREQ(env->GetStringUTFChars(s, nullptr), "com.example.coins100");
    // The length counts bytes without the terminator: 12 for "com.example." and 8 for "coins100".
    EXPECT_EQ(env->GetStringUTFLength(s), 20);
    EXPECT_EQ(env->localRefCount(), 1u);

    std::string received;
    bridge().registerStaticMethod("org/example/galley/Store", "buy", "(Ljava/lang/String;)V",
                                  [&](const std::string& id) {
                                      received = id;
                                      return 0;
                                  });
    // Passing a jstring instead of C text must give the handler the same std::string. The count
    // reaches zero after the single delete below, so the call leaves no extra local reference
    // behind.
    bridge().callStaticVoidMethod("org/example/galley/Store", "buy", "(Ljava/lang/String;)V", s);
    EXPECT_EQ(received, "com.example.coins100");

    env->DeleteLocalRef(s);
    EXPECT_EQ(env->localRefCount(), 0u);
    // A null reference still yields a readable C string: EXPECT_STREQ would fail here if a null
    // pointer came back.
    EXPECT_STREQ(env->GetStringUTFChars(nullptr, nullptr), "");
    EXPECT_STREQ(env->GetStringUTFChars(env->NewStringUTF(nullptr), nullptr), "");
    env->FindClass(kAds); // left for the environment to free
}

} // namespace
