/*
 * Builds a small game-like application whose callbacks leave countable traces in the shared global
 * g. Launch records a clock reading and a random draw, installs a view if needed and runs
 * MainScene; its init wires the touch, key and timer callbacks that later change g. The back key
 * moves between MainScene and OtherScene through the director's scene stack. registerAll hands the
 * test registry a factory, a reset and dump for g, and the native callbacks that set its flags.
 */
#include "TestApp.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"
#include "engine/testkit/Registry.h"

namespace testapp {

using namespace engine;

Globals g;

namespace {

// A touch listener on `sprite` that claims touches landing on its box.
void makeTappable(Sprite* sprite, std::function<void()> onTap) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [sprite](Touch& touch) {
        // The touch is converted into the parent's space because the box is compared there. Under
        // the scaled root, 80 scene units across become 64 and 80 up become 100, so comparing the
        // raw location would miss.
        const Vec2 p = sprite->getParent()->convertToNodeSpace(touch.getLocation());
        return sprite->getBoundingBox().containsPoint(p);
    };
    // Both tappable sprites come through here, so moves on the link count as well as those on the
    // button.
    listener->onTouchMoved = [](Touch&) { ++g.moves; };
    // The box is tested only when the touch begins, so a finger that slides off the sprite before
    // lifting still triggers onTap.
    listener->onTouchEnded = [onTap = std::move(onTap)](Touch&) { onTap(); };
    Director::getInstance()->getEventDispatcher()->addListener(listener, sprite);
}

void onBackRelease(Node* node, std::function<void()> action) {
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [action = std::move(action)](int code) {
        if (code == KeyCode::Back) action();
    };
    Director::getInstance()->getEventDispatcher()->addListener(keys, node);
}

} // namespace

MainScene* MainScene::create() {
    return makeInit<MainScene>();
}

bool MainScene::init() {
    Layer* root = Layer::create();
    root->setScale(kRootScaleX, kRootScaleY);
    root->setName("root");
    addChild(root, 0, kTagRoot);

    Sprite* bg = Sprite::create("Bg.png");
    bg->setName("bg");
    bg->setPosition(512, 384);
    root->addChild(bg, -1);

    Sprite* button = Sprite::create("TapMe.png");
    button->setName("button");
    button->setPosition(200, 150);
    root->addChild(button, 0, kTagButton);
    Sprite* shadow = Sprite::create("Shadow.png");
    shadow->setName("shadow");
    button->addChild(shadow, -1);
    makeTappable(button, [] {
        ++g.taps;
        SettingsStore& store = SettingsStore::getInstance();
        // The stored count is separate from g.taps: resetGlobals zeroes only the latter, so the
        // two can differ after a reset.
        store.setIntegerForKey("taps", store.getIntegerForKey("taps") + 1);
        store.flush();
        AudioEngine::getInstance().play("tap.mp3");
    });

    Label* label = Label::createWithSystemFont("Hello", "Arial", 24);
    label->setName("label");
    label->setPosition(512, 700);
    root->addChild(label, 0, kTagLabel);

    Sprite* link = Sprite::create("TapMe.png");
    link->setName("link");
    link->setPosition(800, 600);
    root->addChild(link, 0, kTagLink);
    makeTappable(link, [] {
        openUrl(kStoreUrl);
        JavaBridge::getInstance().callStaticVoidMethod("org/example/Ads", "show", "()V");
    });

    SkeletonNode* chef = SkeletonNode::create("chef");
    chef->setName("chef");
    chef->setPosition(512, 100);
    root->addChild(chef, 2);

    // The delay comes first in the sequence, so the first tick falls after 0.5 s, and 2 s of
    // running gives about four.
    root->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([] { ++g.ticks; }))));

    onBackRelease(this, [] { Director::getInstance()->pushScene(OtherScene::create()); });
    return true;
}

void MainScene::onEnter() {
    // Depends on init having added the root under kTagRoot and the skeleton under the name "chef";
    // the cast is unchecked, so change the tag, name or node type in both places.
    auto* chef = static_cast<SkeletonNode*>(getChildByTag(kTagRoot)->getChildByName("chef"));
    chef->setAnimation(1, "idle", true);
}

OtherScene* OtherScene::create() {
    return makeInit<OtherScene>();
}

bool OtherScene::init() {
    onBackRelease(this, [] { Director::getInstance()->popScene(); });
    return true;
}

bool TestApp::applicationDidFinishLaunching() {
    ++g.launches;
    g.launchClock = WallClock::getInstance().now();
    // Drawn before the scene is built, so that random use added there cannot shift this value.
    g.launchDraw = RandomGenerator::getInstance().randomInt(1, 1000000);
    Director* director = Director::getInstance();
    // A view that is already set is kept, along with its own design resolution.
    if (!director->getView()) {
        auto view = View::create("TestView");
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
        director->setView(std::move(view));
    }
    AudioEngine::getInstance().play("music.mp3", true, 1.0f);
    director->runWithScene(MainScene::create());
    return true;
}

void TestApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance().pauseAll();
}

void TestApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance().resumeAll();
}

void TestApp::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.depthBits = 16;
    Application::setGLContextAttrs(attrs);
}

void resetGlobals() {
    // Assigning a fresh struct restores the header's defaults, so a field added to Globals is
    // reset without a change here.
    g = Globals{};
}

void purchaseCompleted(JNIEnv* env, jobject thiz) {
    // Assigned on every call, so a later call with a null argument turns the flag back to false,
    // unlike the two reward callbacks, which only ever set theirs.
    g.purchased = env != nullptr && thiz != nullptr;
}
void rewardCompleted(JNIEnv*, jobject) {
    g.rewarded = true;
}
void rewardClosed(JNIEnv*, jobject) {
    g.closed = true;
}

void registerAll() {
    using namespace engine::testkit;
    Registry::registerApplication([] { return std::make_unique<TestApp>(); });
    Registry::registerGlobalsReset(resetGlobals);
    Registry::registerGlobalsDump([] {
        // Only these three fields reach the dump; another field of Globals must be added here to
        // appear in it.
        return nlohmann::json{{"launches", g.launches}, {"taps", g.taps}, {"marker", g.marker}};
    });
    Registry::registerNativeEntryPoint(kPurchaseCompleted, purchaseCompleted);
    Registry::registerNativeEntryPoint(kRewardCompleted, rewardCompleted);
    Registry::registerNativeEntryPoint(kRewardClosed, rewardClosed);
}

} // namespace testapp
