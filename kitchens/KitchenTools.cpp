// The kitchens' stateless helpers: sounds, making times, station counts and small effects.
#include "kitchens/KitchenTools.h"

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"

#include <algorithm>

using namespace engine;

void KitchenTools::PulseFromScale(Node* node, float down, std::function<void()> then) {
    // The scale at call time is the one the node returns to, so the node must be at rest. At 0.9
    // with down 0.8 it goes to 0.72 and back to 0.9.
    const float base = node->getScaleX();
    press::PressPulse(node, std::move(then), base * down, base);
}

void KitchenTools::Wobble(Node* node, float down, float back) {
    node->runAction(press::PulseAction(down, back, 0.2f, 0.5f));
}

void KitchenTools::Squash(Node* node, float x, float y, float back) {
    node->runAction(Sequence::create(ScaleTo::create(0.1f, x, y),
                                     EaseElasticOut::create(ScaleTo::create(0.2f, back), 0.3f)));
}

void KitchenTools::ShowBriefly(Node* node, float seconds) {
    // Ends an earlier Hide still waiting, which would cut the new time short. It also ends
    // whatever else runs on the node.
    node->stopAllActions();
    node->setVisible(true);
    node->runAction(Sequence::create(DelayTime::create(seconds), Hide::create()));
}

void KitchenTools::FlyToDustbin(Node* copy, Vec2 target, float duration, float height, float endScale,
                                std::function<void()> landed) {
    copy->runAction(Sequence::create(
        Spawn::create(JumpTo::create(duration, target, height, 1), ScaleTo::create(duration, endScale)),
        DelayTime::create(0.05f), CallFunc::create([landed] {
            PlaySound("DustbinUse.mp3");
            if (landed) landed();
        }),
        RemoveSelf::create()));
}

void KitchenTools::PlaySound(const std::string& file) {
    sfx::Play(file);
}

int KitchenTools::PlaySoundHandle(const std::string& file, bool loop) {
    return sfx::Play(file, loop);
}

void KitchenTools::StopSound(int handle) {
    // Handle 0 means no sound is playing.
    if (handle != 0) AudioEngine::getInstance().stop(handle);
}

float KitchenTools::MakingTime(int applianceLevel) {
    // Instant cooking wins over the tutorial's fixed 1 s. Otherwise the level is clamped to the
    // table, so level 5 reads entry 3 and takes 2 s.
    if (IS_InstantCooking) return 0.0f;
    if (IS_HINT) return 1.0f;
    return MakingTimeTable[std::clamp(applianceLevel, 0, 3)];
}

float KitchenTools::ApplianceMakingTime(int appliance) {
    return MakingTime(Storage::GetUpgradeAppValue(appliance));
}

int KitchenTools::StationCount(int appliance, int most) {
    // With most at 3, level 0 gives 1 station, level 1 gives 2, and level 3 still gives 3.
    return std::clamp(Storage::GetUpgradeAppValue(appliance) + 1, 1, most);
}

bool KitchenTools::Hit(const Node* node, const Vec2& layerPoint) {
    if (node == nullptr) return false;
    // The box is in the parent's coordinates, so the point fits only nodes placed directly on the
    // layer. Visibility isn't tested.
    return node->getBoundingBox().containsPoint(layerPoint);
}
