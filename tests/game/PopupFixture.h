#pragma once

// The popup layer as its owners use it: a small scene of our own builds the layer like every screen
// does (root layer scaled for the device, the popup layer a child at z-order 10, its own swallowing
// touch listener) and runs under the headless driver. Tests open popups through the show
// operations and then play the user with taps on the nodes the player sees.

#include "GameDriverFixture.h"

#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/testkit/NodeQuery.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "screens/PopupManager.h"

#include <string>
#include <vector>

// A screen that owns a popup layer, as the level map, the kitchens and the upgrade screen do.
class PopupOwner : public engine::Layer {
public:
    const char* typeName() const override { return "PopupOwner"; }
    bool init() override {
        ApplyUiScale(this);
        popupLayer = PopupManager::create();
        if (popupLayer == nullptr) return false;
        addChild(popupLayer, 10);
        auto touches = engine::EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](engine::Touch&) {
            ++touchesSeen;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addListener(touches, this);
        return true;
    }

    PopupManager* popupLayer = nullptr;
    int touchesSeen = 0;
};

class PopupTest : public GameDriverTest {
protected:
    static constexpr const char* kAds = "com/brontaplex/adlibrary/ZEPADS";
    // Long enough for any opening (0.3 s scale, 0.25 s pop-in, 0.25 s wait) or closing.
    static constexpr double kSettle = 1.0;

    void SetUp() override {
        GameDriverTest::SetUp();
        Boot({}, [](engine::testkit::Driver&) {
            // The host has the ad library, so its calls show in the bridge log.
            for (const char* method : {"showRewardedVideo", "showInterstitialAd", "showMoreGames"})
                engine::JavaBridge::getInstance().registerStaticMethod(kAds, method, "()V",
                                                                       [](const std::string&) { return 0; });
        });
        NewOwner();
    }

    // Replaces the running scene with a new owner and its new popup layer.
    PopupManager& NewOwner() {
        owner_ = engine::makeInit<PopupOwner>();
        Director()->replaceScene(GameScene::create(owner_));
        D().advanceFrames(1);
        Drain();
        return *owner_->popupLayer;
    }

    PopupManager& P() { return *owner_->popupLayer; }
    PopupOwner& Owner() { return *owner_; }

    void Settle(double seconds = kSettle) { D().advance(seconds); }
    void Tap(const engine::Node* node) { ASSERT_TRUE(D().tapNode(node)); }
    // Taps and waits for the press pulse (0.6 s) and what follows it.
    void TapAndSettle(const engine::Node* node, double seconds = kSettle) {
        Tap(node);
        Settle(seconds);
    }

    // The index-th node showing the image inside a popup panel.
    static engine::Node* FindNode(engine::Node* panel, const std::string& image, int index = 0) {
        return engine::testkit::findNth(panel, engine::testkit::byImage(image), index);
    }
    // The same when it is a sprite (null otherwise).
    static engine::Sprite* Find(engine::Node* panel, const std::string& image, int index = 0) {
        return dynamic_cast<engine::Sprite*>(FindNode(panel, image, index));
    }
    static engine::Label* FindText(engine::Node* panel, const std::string& text) {
        return dynamic_cast<engine::Label*>(engine::testkit::findNth(panel, engine::testkit::byText(text)));
    }
    engine::Sprite* Close(engine::Node* panel) { return Find(panel, "CMN_PopClose.png"); }

    // Sound effects and music started since the last read.
    std::vector<std::string> Sounds() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : D().newAudioCalls())
            if (call.op == engine::AudioOp::Play) files.push_back(call.file);
        return files;
    }
    bool StoppedAllAudio() {
        for (const engine::AudioCall& call : D().newAudioCalls())
            if (call.op == engine::AudioOp::StopAll) return true;
        return false;
    }
    // Java methods called since the last read.
    std::vector<std::string> JavaCalls() {
        std::vector<std::string> methods;
        for (const engine::JavaCall& call : D().newBridgeCalls())
            if (call.found) methods.push_back(call.method);
        return methods;
    }
    // Forgets the logs up to now.
    void Drain() {
        D().newAudioCalls();
        D().newBridgeCalls();
        D().newSceneChanges();
        D().newUrls();
    }

    // How a rewarded video ends, as the Java side reports it.
    enum class Video { Completed, ClosedEarly, ClosedThenCompleted };
    void FinishVideo(Video video) {
        switch (video) {
        case Video::Completed:
            D().fireNative(engine::testkit::kRewardCompleted);
            D().fireNative(engine::testkit::kRewardClosed);
            break;
        case Video::ClosedEarly:
            D().fireNative(engine::testkit::kRewardClosed);
            break;
        case Video::ClosedThenCompleted:
            D().fireNative(engine::testkit::kRewardClosed);
            D().fireNative(engine::testkit::kRewardCompleted);
            break;
        }
    }
    static const char* Name(Video video) {
        switch (video) {
        case Video::Completed:
            return "completed";
        case Video::ClosedEarly:
            return "closed early";
        default:
            return "closed then completed";
        }
    }

    // Saved progress.
    static void SetInt(const char* key, int value) {
        engine::SettingsStore::getInstance().setIntegerForKey(key, value);
        engine::SettingsStore::getInstance().flush();
    }
    static void SetLives(int n) { Storage::SetLife(n); }
    static void SetDiamonds(int n) { SetInt("TotalDiamonds", n); }
    static void SetCoins(int n) { SetInt("TotalCoins", n); }

    static bool Live(const engine::Node* panel) { return panel->getTag() == PopupTagState::Open; }
    static bool Parked(const engine::Node* panel) { return panel->getPosition() == ParkPositionPoint(); }
    static engine::Vec2 ParkPositionPoint() { return {100000.0f, 100000.0f}; }

    std::vector<std::string> SceneChanges() {
        std::vector<std::string> changes;
        for (const engine::SceneChange& change : D().newSceneChanges()) changes.push_back(change.to);
        return changes;
    }

    PopupOwner* owner_ = nullptr;
};
