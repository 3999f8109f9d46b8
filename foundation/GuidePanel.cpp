/*
 * Positions and mirrors a panel, its guide and its text for one side; the values are absolute, so
 * repeated calls do not accumulate.
 */
#include "foundation/GuidePanel.h"

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

namespace guide_panel {

void Place(engine::Sprite* panel, engine::Node* guide, engine::Node* text, int side) {
    const bool left = side == 1;
    panel->setPosition(left ? kLeft : kRight);
    panel->setFlippedX(!left);
    guide->setPositionX(left ? 140.0f : 418.0f);
    // The negative scale mirrors the guide at the same size.
    guide->setScaleX(left ? 0.8f : -0.8f);
    text->setPositionX(left ? 383.0f : 178.0f);
}

} // namespace guide_panel
