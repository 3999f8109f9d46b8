#pragma once

#include "screens/PopupLives.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace popup {

// The pause popup's nodes (its panel and booster slots are the layer's).
struct PauseNodes {
    engine::Sprite* exit = nullptr;
    engine::Sprite* continueButton = nullptr;
    AudioToggles toggles;
    engine::Sprite* tooltip = nullptr;
    engine::Label* tooltipLabel = nullptr;
};

// The quit confirmation's nodes.
struct QuitNodes {
    engine::Sprite* ok = nullptr;
    engine::Sprite* close = nullptr;
    engine::Sprite* heart = nullptr; // breaks in two when the quit is confirmed
};

} // namespace popup
