#pragma once

#include "engine/Forward.h"

class Purchase;

// The shop screen's popups over a dim: the not-enough-diamonds popup (its OK opens the diamond
// tab in a new shop pushed over this one, its cross gives the cards back) and a booster card's
// info popup (shown for a second, then the cards take touches again). It owns their nodes; the
// Purchase screen it belongs to keeps the touch table, the action runner's state and whether the
// cards take touches.
class ShopPopups {
public:
    explicit ShopPopups(Purchase& screen) : screen(screen) {}

    // The shop's dim, made with the cards (the popups' dim otherwise).
    void BuildDim();
    // The dim if not made yet, the not-enough popup with its taps and the info popup.
    void Build(float popupScale);
    void ShowNotEnough();
    void ShowInfo(int card);

    engine::Sprite* Dim() const { return dim; }
    engine::Sprite* NotEnoughPanel() const { return notEnoughPanel; }
    engine::Sprite* NotEnoughOk() const { return notEnoughOk; }
    engine::Sprite* NotEnoughClose() const { return notEnoughClose; }
    engine::Sprite* InfoPopup() const { return infoPopup; }
    engine::Label* InfoLabel() const { return infoLabel; }

private:
    void OpenDiamondShop();
    void CloseNotEnough();

    Purchase& screen;
    float scale = 1.1f;
    engine::Sprite* dim = nullptr;
    engine::Sprite* notEnoughPanel = nullptr;
    engine::Sprite* notEnoughOk = nullptr;
    engine::Sprite* notEnoughClose = nullptr;
    engine::Sprite* infoPopup = nullptr;
    engine::Label* infoLabel = nullptr;
};
