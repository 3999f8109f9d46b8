#pragma once

#include "screens/PopupProtocol.h"

namespace popup {

// The energy popup: a life for a rewarded video (paid by the layer's per-frame check) or a refill
// to five lives for diamonds; its close goes back to the play popup. The level map runs its clock.
class EnergyPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show();
    // The video paid: one life more.
    void PayVideoLife();

    engine::Sprite* videoButton = nullptr;
    engine::Sprite* refillButton = nullptr;
    engine::Label* timerLabel = nullptr;

private:
    void BuildHeart();
    void Refill();
    void LivesFull();

    engine::Sprite* close = nullptr;
};

} // namespace popup
