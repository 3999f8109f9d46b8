#pragma once

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace popup {

// The nodes of one extension offer (time, customers, second chance).
struct OfferNodes {
    engine::Label* owned = nullptr;
    engine::Sprite* pay = nullptr;
    engine::Sprite* close = nullptr;
};

} // namespace popup
