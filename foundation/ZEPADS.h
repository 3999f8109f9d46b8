#pragma once

// Calls to the host's Java side: ads, the more-games page, store purchases and a few activity
// helpers. Each function looks its static Java method up by class path, name and signature; when
// the host has no such method the call does nothing (an integer result reads 0). Nothing waits
// for the Java side: results come back later through the native callbacks (NativeCallbacks.h)
// as flags of the game state.
class ZEPADS {
public:
    static void ShowInterstitialAd();
    // Forgets any reward flags left from an earlier video before asking for a new one, so only
    // the callbacks of this video can make a waiting screen pay.
    static void ShowRewardedVideo();
    static void ShowMoreGames();
    static void PurchaseItem(const char* productId);

    static void ShowBannerAd();
    static void HideBannerAd();
    static void ShowRectBannerAd();
    static void HideRectBannerAd();
    static void ShowRewardedInterstitial();
    static void ShowAppOpenAd();
    static int GetBannerHeight();
    static void TextToSpeech(const char* text);

    static void ShareImage(const char* path);
    static void PrintValue(const char* text);
    static void FirebaseEvent(const char* name);

    static constexpr const char* kAdsClass = "com/brontaplex/adlibrary/ZEPADS";
    static constexpr const char* kPurchaseClass = "org/hearthgl/cpp/PurchaseManager";
    static constexpr const char* kActivityClass = "org/hearthgl/cpp/AppActivity";
};
