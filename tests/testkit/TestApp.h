#pragma once

// A tiny application for the driver's own tests: one main scene under a scaled root layer with
// tappable sprites, a label, a skeleton and a repeating action; the back key pushes a second
// scene, which pops itself on the back key. Its globals stand in for a game's.

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/services/Jni.h"

namespace testapp {

struct Globals {
    int launches = 0;
    int taps = 0;   // taps on the button sprite (also saved as "taps")
    int moves = 0;  // touch moves seen by the button sprite
    int ticks = 0;  // every 0.5 s of the repeating action
    int marker = 0; // set by tests to see the reset
    bool purchased = false;
    bool rewarded = false;
    bool closed = false;
    long long launchClock = 0; // wall clock at launch
    int launchDraw = 0;        // first random draw at launch
};
extern Globals g;

inline constexpr int kTagRoot = 1;
inline constexpr int kTagButton = 10;
inline constexpr int kTagLink = 11;
inline constexpr int kTagLabel = 20;
inline constexpr float kRootScaleX = 1.25f;
inline constexpr float kRootScaleY = 0.8f;
inline constexpr const char* kStoreUrl = "https://example.org/store";

class MainScene : public engine::Scene {
public:
    static MainScene* create();
    const char* typeName() const override { return "MainScene"; }
    bool init() override;
    void onEnter() override;
};

class OtherScene : public engine::Scene {
public:
    static OtherScene* create();
    const char* typeName() const override { return "OtherScene"; }
    bool init() override;
};

class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

void resetGlobals();
// In its own file: the services' Platform header cannot be included next to Application.h.
void openUrl(const char* url);
void purchaseCompleted(engine::JNIEnv* env, engine::jobject thiz);
void rewardCompleted(engine::JNIEnv* env, engine::jobject thiz);
void rewardClosed(engine::JNIEnv* env, engine::jobject thiz);
// Registers the application, its globals reset and dump and the three entry points.
void registerAll();

} // namespace testapp
