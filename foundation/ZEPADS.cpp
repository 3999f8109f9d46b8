/*
 * Turns game requests into calls of static Java methods. The public functions choose a class, a
 * method name and a signature, and a StaticMethod on the stack does the rest: its constructor
 * looks the method up, its bool test decides whether to call, and its destructor gives the class
 * reference back. ShowRewardedVideo also resets shared game flags before it calls.
 */
#include "foundation/ZEPADS.h"

#include "engine/services/JavaBridge.h"
#include "foundation/GameState.h"

#include <string>

namespace {

// JNI signatures: no argument and no result, one String and no result, no argument and an int
// result. The lookup matches by signature, so they must equal the Java declaration.
constexpr const char* kVoid = "()V";
constexpr const char* kStringVoid = "(Ljava/lang/String;)V";
constexpr const char* kInt = "()I";

// A static method found on the Java side, holding a local reference to its class for as long as
// the call lasts, as a real lookup does.
class StaticMethod {
public:
    // The class reference is fetched only after the method is found, so a non-null class_ doubles
    // as the sign that the call can be made.
    StaticMethod(const char* classPath, const char* method, const char* signature)
        : bridge_(engine::JavaBridge::getInstance()), classPath_(classPath), method_(method),
          signature_(signature) {
        if (bridge_.findStaticMethod(classPath_, method_, signature_))
            class_ = bridge_.env()->FindClass(classPath);
    }
    ~StaticMethod() {
        if (class_) bridge_.env()->DeleteLocalRef(class_);
    }
    // A copy would delete the same local reference a second time.
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return class_ != nullptr; }

    void callVoid() { bridge_.callStaticVoidMethod(classPath_, method_, signature_); }
    void callVoid(const char* text) {
        engine::JNIEnv* env = bridge_.env();
        // The Java string is a local reference too, released once the call has returned, so
        // repeated calls do not pile references up.
        engine::jstring arg = env->NewStringUTF(text);
        bridge_.callStaticVoidMethod(classPath_, method_, signature_, arg);
        env->DeleteLocalRef(arg);
    }
    engine::jint callInt() { return bridge_.callStaticIntMethod(classPath_, method_, signature_); }

private:
    engine::JavaBridge& bridge_;
    std::string classPath_;
    std::string method_;
    std::string signature_;
    engine::jclass class_ = nullptr;
};

void CallVoid(const char* classPath, const char* method) {
    StaticMethod m(classPath, method, kVoid);
    if (m) m.callVoid();
}

void CallWithString(const char* classPath, const char* method, const char* text) {
    StaticMethod m(classPath, method, kStringVoid);
    if (m) m.callVoid(text);
}

} // namespace

void ZEPADS::ShowInterstitialAd() {
    CallVoid(kAdsClass, "showInterstitialAd");
}

void ZEPADS::ShowRewardedVideo() {
    // Cleared before the call and not after it, or a result set during the call would be wiped.
    IS_REWARD_COMPLTED = false;
    IS_REWARD_CLOSED = false;
    CallVoid(kAdsClass, "showRewardedVideo");
}

void ZEPADS::ShowMoreGames() {
    CallVoid(kAdsClass, "showMoreGames");
}

void ZEPADS::PurchaseItem(const char* productId) {
    CallWithString(kPurchaseClass, "PurchaseItem", productId);
}

void ZEPADS::ShowBannerAd() {
    CallVoid(kAdsClass, "showBannerAd");
}

void ZEPADS::HideBannerAd() {
    CallVoid(kAdsClass, "hideBannerAd");
}

void ZEPADS::ShowRectBannerAd() {
    CallVoid(kAdsClass, "showRectBannerAd");
}

void ZEPADS::HideRectBannerAd() {
    CallVoid(kAdsClass, "hideRectBannerAd");
}

void ZEPADS::ShowRewardedInterstitial() {
    CallVoid(kAdsClass, "showRewardedInterstitial");
}

void ZEPADS::ShowAppOpenAd() {
    CallVoid(kAdsClass, "showAppOpenAd");
}

int ZEPADS::GetBannerHeight() {
    StaticMethod m(kAdsClass, "getBannerHeight", kInt);
    // A caller cannot tell a missing method from a banner of height 0.
    return m ? m.callInt() : 0;
}

void ZEPADS::TextToSpeech(const char* text) {
    CallWithString(kAdsClass, "textToSpeech", text);
}

void ZEPADS::ShareImage(const char* path) {
    CallWithString(kActivityClass, "shareImage", path);
}

void ZEPADS::PrintValue(const char* text) {
    CallWithString(kActivityClass, "PrintValue", text);
}

void ZEPADS::FirebaseEvent(const char* name) {
    CallWithString(kActivityClass, "FirebaseEvent", name);
}
