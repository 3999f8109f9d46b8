#pragma once

#include "screens/PopupProtocol.h"

namespace popup {

// The level-complete popup: pays coins, a diamond and a key at once, and the coins once more for
// a rewarded video; Next leaves through the loading screen.
class LevelCompletePopup : public Popup {
public:
    using Popup::Popup;
    void Build() override;
    void Show(int coins);
    // The video paid: the coins once more, counted up on the popup.
    void PayDoubleCoins();

private:
    void CoinCountUpTick();

    int coinCountUp = 0;
    engine::Sprite* next = nullptr;
    engine::Sprite* doubleCoin = nullptr; // opacity 254 once the video paid
    engine::Label* rewardDiamonds = nullptr;
    engine::Label* rewardKeys = nullptr;
    engine::Label* rewardCoins = nullptr;
};

// Back through the loading screen, with the music the kitchen stopped at the level's end.
void LeaveFinishedLevel();

} // namespace popup
