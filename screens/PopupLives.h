#pragma once

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace popup {

// The sound and music switches of the pause and settings popups: each an icon on a back, either
// of them tapped.
struct AudioToggles {
    engine::Sprite* soundBack = nullptr;
    engine::Sprite* soundIcon = nullptr;
    engine::Sprite* musicBack = nullptr;
    engine::Sprite* musicIcon = nullptr;
};

// The no-job, not-enough, settings, energy and free-diamonds popups' nodes (their panels, and the
// energy popup's buttons and clock, are the layer's).
struct NoJobNodes {
    engine::Label* title = nullptr;
    engine::Sprite* ok = nullptr;
};

struct NotEnoughNodes {
    engine::Label* message = nullptr;
    engine::Sprite* ok = nullptr;
    engine::Sprite* close = nullptr;
};

struct SettingsNodes {
    AudioToggles toggles;
    engine::Sprite* more = nullptr;
    engine::Sprite* rate = nullptr;
    engine::Label* privacy = nullptr;
    engine::Label* version = nullptr;
    engine::Sprite* close = nullptr;
};

struct EnergyNodes {
    engine::Sprite* close = nullptr;
};

struct FreeDiamondsNodes {
    engine::Sprite* get = nullptr; // opacity 254 for a second after a tap
    engine::Sprite* no = nullptr;
};

} // namespace popup
