#pragma once

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
} // namespace engine

namespace popup {

// The level-complete and level-failed popups' nodes (their panels are the layer's).
struct LevelEndNodes {
    engine::Sprite* next = nullptr;
    engine::Sprite* doubleCoin = nullptr; // opacity 254 once the video paid
    engine::Label* rewardDiamonds = nullptr;
    engine::Label* rewardKeys = nullptr;
    engine::Label* rewardCoins = nullptr;
    engine::Sprite* retry = nullptr;
    engine::Sprite* failedTargetIcon = nullptr;
    engine::ProgressTimer* failedBar = nullptr;
    engine::Label* failedLabel = nullptr;
};

} // namespace popup
