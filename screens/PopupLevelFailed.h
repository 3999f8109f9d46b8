#pragma once

#include "engine/Forward.h"
#include "screens/PopupProtocol.h"

namespace popup {

// The level-failed popup: takes a life and shows the level's progress against its target; Retry
// leaves through the loading screen.
class LevelFailedPopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show();

private:
    engine::Sprite* retry = nullptr;
    engine::Sprite* targetIcon = nullptr;
    engine::ProgressTimer* bar = nullptr;
    engine::Label* label = nullptr;
};

} // namespace popup
