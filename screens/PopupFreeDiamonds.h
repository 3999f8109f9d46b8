#pragma once

#include "screens/PopupProtocol.h"

namespace popup {

// Free diamonds for a rewarded video (the level map pays them); No closes it.
class FreeDiamondsPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show();

private:
    void AskForVideo();

    engine::Sprite* get = nullptr; // opacity 254 for a second after a tap
    engine::Sprite* no = nullptr;
};

} // namespace popup
