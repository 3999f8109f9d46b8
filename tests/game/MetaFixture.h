#pragma once

#include "GameDriverFixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"
#include "meta/Purchase.h"
#include "meta/Upgrade.h"

#include <string>
#include <vector>

// The game booted headless with a Java side that records what it is asked to do: the store
// product ids bought and the rewarded videos shown. Screens of the shop and the upgrades are
// pushed over the loading screen, as the level map and the play popup push them.
class MetaTest : public GameDriverTest {
protected:
    engine::testkit::Driver& BootGame() {
        products.clear();
        videos = 0;
        return Boot({}, [this](engine::testkit::Driver&) {
            engine::JavaBridge& bridge = engine::JavaBridge::getInstance();
            bridge.registerStaticMethod(ZEPADS::kPurchaseClass, "PurchaseItem", "(Ljava/lang/String;)V",
                                        [this](const std::string& product) {
                                            products.push_back(product);
                                            return 0;
                                        });
            bridge.registerStaticMethod(ZEPADS::kAdsClass, "showRewardedVideo", "()V",
                                        [this](const std::string&) {
                                            ++videos;
                                            return 0;
                                        });
        });
    }

    static void SetCoins(int n) {
        Storage::RemoveCoins(Storage::GetTotalCoin());
        Storage::AddCoins(n);
    }
    static void SetDiamonds(int n) {
        Storage::RemoveDiamonds(Storage::GetTotalDiamond());
        Storage::AddDiamonds(n);
    }
    // Keys of trucks 1 and 2 adding up to `total`.
    static void SetUnlockKeys(int total) {
        for (int i = 0; i < total; ++i) Storage::AddTruckKey(i % 2 == 0 ? 1 : 2);
    }

    // Pushes the shop on a tab and waits until its cards and close button take touches.
    Purchase* OpenShop(int tab) {
        PSCENENO = 1;
        PURCHASE_TYPE = tab;
        Director()->pushScene(Purchase::createScene());
        D().advance(1.6);
        return ShopOnTop();
    }
    Purchase* ShopOnTop() { return dynamic_cast<Purchase*>(Screen()); }

    Upgrade* OpenUpgrade(int truck, int level) {
        TRUCKNO = truck;
        LEVEL = level;
        Director()->pushScene(Upgrade::createScene());
        D().advance(1.6);
        return UpgradeOnTop();
    }
    Upgrade* UpgradeOnTop() { return dynamic_cast<Upgrade*>(Screen()); }

    // Fires the two callbacks of a video watched to the end, as the ad network does.
    void FinishVideo() {
        D().fireNative("reward-completed");
        D().fireNative("reward-closed");
    }

    static std::string Text(const engine::Label* label) { return label ? label->getString() : "<none>"; }
    static std::string Image(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->getImageName() : "<none>";
    }
    // The first child of `parent` showing the image.
    static engine::Node* ChildWithImage(const engine::Node* parent, const std::string& image) {
        if (parent == nullptr) return nullptr;
        for (engine::Node* child : parent->getChildren())
            if (Image(child) == image) return child;
        return nullptr;
    }

    std::vector<std::string> products;
    int videos = 0;
};
