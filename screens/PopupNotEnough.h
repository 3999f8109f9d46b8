#pragma once

#include "screens/PopupProtocol.h"

namespace popup {

// Not enough diamonds or coins: OK opens the shop, over the popup that sent it when there is one
// (an extension offer, the second chance or the energy popup, which opens again under the shop);
// the close goes back to that popup. Without one, the panel's opacity 254 tells the owner it closed.
class NotEnoughPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    // kind 1: not enough diamonds; any other kind: not enough coins.
    void Show(int kind);

private:
    // Re-opens the popup that `popupType` names; false when there is none.
    bool ReturnToOrigin();
    void OpenShop();
    void CloseToOrigin();

    engine::Label* message = nullptr;
    engine::Sprite* ok = nullptr;
    engine::Sprite* close = nullptr;
};

} // namespace popup
