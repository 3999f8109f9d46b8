#include "meta/SpinView.h"

#include "foundation/Placeholder.h"

engine::Scene* SpinView::createScene() {
    return MakePlaceholderScene<SpinView>(PlaceholderBack::Pop);
}
