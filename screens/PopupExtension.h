#pragma once

#include "screens/PopupProtocol.h"

enum class PopupType : int;

namespace popup {

// One of the offers made when a level ends short of its target: 30 more seconds, 3 more customers,
// or a second chance (one popup each, built from its row of the offers' table). Each is paid with
// one owned booster of its kind or, without one, with diamonds; declining it fails the level. The
// kitchen learns of an accepted offer only by IS_PAUSE going to 0.
class OfferPopup : public Popup {
public:
    OfferPopup(PopupManager& layer, PopupType type) : Popup(layer), type(type) {}
    void Build() override;
    void Show();

private:
    struct Offer;
    static const Offer& OfferOf(PopupType type);
    void Accept();

    PopupType type;
    engine::Label* owned = nullptr;
    engine::Sprite* pay = nullptr;
    engine::Sprite* close = nullptr;
};

} // namespace popup
