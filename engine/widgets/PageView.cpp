/*
 * Lays pages side by side in the inner container of a scroll view and brings the container to rest
 * on one of them. Page i is in view when the container's x is -i times the view width, and
 * current_ holds the page it rests on or is moving to. Adding pages, removing them or resizing the
 * view runs layoutPages again, while the end of a drag goes through onDragEnded to scrollToPage.
 */
#include "engine/widgets/PageView.h"

#include <cmath>

namespace engine {

PageView* PageView::create() {
    return makeInit<PageView>();
}

PageView::PageView() {
    setDirection(Direction::Horizontal);
    setBounceEnabled(true);
}

bool PageView::init() {
    return ScrollView::init();
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

void PageView::layoutPages() {
    Layout* inner = getInnerContainer();
    if (inner == nullptr) return;
    const Size view = getContentSize();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setContentSize(view);
        pages_[i]->setAnchorPoint(Vec2());
        pages_[i]->setPosition(Vec2(view.width * static_cast<float>(i), 0.0f));
    }
    setInnerContainerSize(
        Size(view.width * static_cast<float>(std::max<std::size_t>(1, pages_.size())), view.height));
    // setInnerContainerSize has just put the container back at x 0, so the current page must be
    // brought into view after it.
    inner->setPosition(Vec2(-view.width * static_cast<float>(current_), 0.0f));
}

void PageView::addPage(Widget* page) {
    if (page == nullptr || page->getParent() != nullptr) return;
    getInnerContainer()->addChild(page);
    pages_.push_back(page);
    layoutPages();
}

void PageView::removeAllPages() {
    for (Widget* page : pages_) page->removeFromParent(true);
    pages_.clear();
    current_ = 0;
    layoutPages();
}

void PageView::scrollToPage(int index, float seconds) {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return;
    current_ = index;
    scrollTo(Vec2(-pageWidth() * static_cast<float>(index), 0.0f), seconds);
}

void PageView::onDragEnded(const Vec2& dragDelta, double dragSeconds) {
    const float width = pageWidth();
    // Offset from the current page's rest position: on page 1 with a width of 960 that is -960, so
    // a container at -1500 gives -540, beyond -480, and page 2 becomes the target.
    const float away = getInnerContainerPosition().x + width * static_cast<float>(current_);
    int target = current_;
    if (away < -width * 0.5f) {
        target = current_ + 1;
    } else if (away > width * 0.5f) {
        target = current_ - 1;
    } else if (dragSeconds <= kFlickMaxSeconds && std::fabs(dragDelta.x) >= kFlickMinDistance) {
        target = dragDelta.x < 0.0f ? current_ + 1 : current_ - 1;
    }
    const int last = static_cast<int>(pages_.size()) - 1;
    target = std::max(0, std::min(target, last));
    const bool turned = target != current_;
    // Without pages last is -1 and the clamp still yields 0, so there is nothing to scroll to.
    if (last < 0) return;
    scrollToPage(target, kPageTurnSeconds);
    if (turned && callback_) callback_(this, EventType::Turning);
}

} // namespace engine
