#pragma once

#include "screens/PopupProtocol.h"

namespace popup {

// "No Job Availiable" for LEVEL; OK closes it.
class NoJobPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show();

private:
    engine::Label* title = nullptr;
    engine::Sprite* ok = nullptr;
};

} // namespace popup
