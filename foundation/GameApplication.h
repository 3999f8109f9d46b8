#pragma once

#include "engine/core/Application.h"
#include "engine/services/Jni.h"

// Name of the view the game creates when the host has none.
inline constexpr const char* kViewName = "GalleyMatic";
inline constexpr const char* kBackgroundMusic = "BGMUSIC.mp3";

// The application object the engine drives.
//
// Launch: view, design resolution 1024 x 768 (exact fit), UI scale, first-run seeding, the music
// loop, then the loading screen. Background stops the frame loop and pauses all audio; foreground
// starts both again. Nothing is saved in either.
//
// The audio engine is shared by the process, so it is ended only when the last application object
// goes away: an application replaced by a newer one (a second start hook) leaves the running
// game's audio alone.
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Application objects alive now.
    static int LiveCount();
};

// The engine's start hook: creates one GameApplication in the process-wide owner, replacing (and
// destroying) an earlier one, and writes one debug line under the tag "main".
void GameStartHook(engine::JNIEnv* env);
