#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "foundation/TapRoutes.h"

#include <array>
#include <vector>

class PopupManager;

// The title scene: the animated chef and title, three skeleton buttons sliding in from the right
// (play -> level map, more games -> the Java side's page, versus -> the versus mode), the settings
// button (the popup layer's settings popup) and the video-channel icon. The back key ends the
// application. The menu saves nothing.
//
// A skeleton button acts only while its opacity is 255 (254: sliding in, or pressed); its tap area
// is an invisible sprite in front of it.
class MainScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    // A new, built layer owned by the autorelease pool; null when the build fails.
    static MainScreen* create();

    const char* typeName() const override { return "MainScreen"; }
    bool init() override;

    // Every frame while the settings popup is open: gives the touches back once it closed.
    void CheckPopClose(float dt);

    // The three skeleton buttons.
    enum ButtonIndex { Play = 0, MoreGames = 1, Versus = 2, ButtonCount = 3 };

    // ---- State and nodes (read by tests and tools) -------------------------------------------
    bool touchLock = false;
    engine::Sprite* background = nullptr;
    engine::SkeletonNode* chef = nullptr;
    engine::SkeletonNode* title = nullptr;
    std::array<engine::SkeletonNode*, ButtonCount> mainMenuButton{};
    std::array<engine::Sprite*, ButtonCount> tapSprite{};
    engine::Sprite* settingsButton = nullptr;
    engine::Sprite* videoIcon = nullptr;
    engine::Sprite* versusComing = nullptr;
    std::array<engine::Sprite*, 8> sparkles{};
    PopupManager* popupLayer = nullptr;
    engine::ParticleSystem* tailParticle = nullptr;
    std::vector<engine::Vec2> tailPath;
    std::size_t tailIndex = 0;

private:
    // Where a touch lands: nothing while the menu is locked; else the first hit of play, more
    // games, versus (each only while its skeleton is live), settings, the video icon.
    enum TouchRoute { LockRoute, MenuRoute };
    enum MenuGroup { SkeletonButtons, CornerButtons }; // both end the touch: one chain of tests
    taps::Table touches{this};

    void InstallInput();
    void BuildScenery();
    void BuildButtons();
    void BuildTail();
    bool OnTouchBegan(engine::Touch& touch);

    void PressPlay();
    void PressMoreGames();
    void PressVersus();
    void PressSettings();
    void PressVideoIcon();
};
