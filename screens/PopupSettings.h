#pragma once

#include "screens/PopupProtocol.h"
#include "screens/PopupToggles.h"

namespace popup {

// The settings popup: sound and music switches, more games, rate, privacy policy, the version.
class SettingsPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show();

private:
    // A link button: it leaves the popup open and live.
    void AddLink(taps::Group& buttons, engine::Node* button, std::function<void()> open);

    AudioToggles toggles;
    engine::Sprite* more = nullptr;
    engine::Sprite* rate = nullptr;
    engine::Label* privacy = nullptr;
    engine::Label* version = nullptr;
    engine::Sprite* close = nullptr;
};

} // namespace popup
