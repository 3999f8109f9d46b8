#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

// The lessons' guide panel, shared by the kitchens, the level map and the upgrade screen: a speech
// panel holding its text and the guide character, on the left or the right of the screen.
namespace guide_panel {

inline constexpr engine::Vec2 kLeft{150.0f, 300.0f};
inline constexpr engine::Vec2 kRight{870.0f, 300.0f};

// Side 1: the panel on the left, the guide at its left edge facing right and the text beside it;
// any other side: the panel on the right, mirrored (the guide at its right edge facing left).
void Place(engine::Sprite* panel, engine::Node* guide, engine::Node* text, int side);

} // namespace guide_panel
