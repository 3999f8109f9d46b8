#pragma once

#include <array>

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace popup {

// The play popup's own nodes (its panel, Play, Upgrade and the booster slots are the layer's).
struct PlayNodes {
    engine::Label* title = nullptr;
    engine::Sprite* targetIcon = nullptr;
    engine::Label* targetNumber = nullptr;
    engine::Sprite* customerIcon = nullptr; // customers, or the clock on a timed level
    engine::Label* customerNumber = nullptr;
    engine::Sprite* extraTargetIcon = nullptr; // hidden and parked without an extra rule
    std::array<engine::Sprite*, 2> dividers{};
    engine::Sprite* upgradeBadge = nullptr;
    engine::Sprite* close = nullptr;
    engine::Sprite* tooltip = nullptr;
    engine::Label* tooltipLabel = nullptr;
};

} // namespace popup
