/*
 * Builds the full-screen containers: every constructor applies the same design-sized geometry, and
 * the factories return objects held by the autorelease pool, so a caller must retain one or add it
 * to a parent before the frame ends.
 */
#include "engine/core/Scene.h"

namespace engine {

namespace {
void makeFullScreen(Node& n) {
    n.setIgnoreAnchorPointForPosition(true);
    n.setAnchorPoint(Vec2(0.5f, 0.5f));
    n.setContentSize(Size(kDesignWidth, kDesignHeight));
}
} // namespace

Layer* Layer::create() {
    return make<Layer>();
}
Layer::Layer() {
    makeFullScreen(*this);
}

LayerColor* LayerColor::create(const Color4B& color) {
    return make<LayerColor>(color);
}
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = make<LayerColor>(color);
    // Replaces the full-screen size the constructor has set.
    layer->setContentSize(Size(width, height));
    return layer;
}
LayerColor::LayerColor(const Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

Scene* Scene::create() {
    return make<Scene>();
}
Scene::Scene() {
    makeFullScreen(*this);
}

} // namespace engine
