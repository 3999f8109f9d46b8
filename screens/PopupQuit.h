#pragma once

#include "screens/PopupProtocol.h"

namespace popup {

// The quit confirmation over the pause popup: OK takes a life at once and goes back to the level
// map; the close button goes back to the pause popup.
class QuitPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show();

private:
    void Confirm();
    void BreakHeart();

    engine::Sprite* ok = nullptr;
    engine::Sprite* close = nullptr;
    engine::Sprite* heart = nullptr; // breaks in two when the quit is confirmed
};

} // namespace popup
