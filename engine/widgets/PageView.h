#pragma once

#include "engine/widgets/ScrollView.h"

#include <functional>
#include <vector>

namespace engine {

// Horizontal pages, each the size of the view (the page view's content size, e.g. 960 x 600).
//
// addPage sizes a page to the view and puts it right of the previous one. scrollToPage(i, t) moves
// to page i over t seconds (linearly; 0 = at once) and makes i the current page at once; an index
// outside the pages does nothing. A drag that ends more than half a page away from the current
// page, or a quick flick (at least kFlickMinDistance within kFlickMaxSeconds), turns one page in its
// direction (never past the first or last page) over kPageTurnSeconds; a shorter drag slides back.
// Bounce is on by default. Disabling the view (setEnabled(false)) stops dragging and blocks the
// buttons on its pages.
class PageView : public ScrollView {
public:
    enum class EventType { Turning };
    using EventCallback = std::function<void(PageView*, EventType)>;

    static constexpr float kFlickMinDistance = 30.0f;
    static constexpr double kFlickMaxSeconds = 0.3;
    static constexpr float kPageTurnSeconds = 0.3f;

    static PageView* create();

    PageView();
    const char* typeName() const override { return "PageView"; }
    bool init() override;

    void setContentSize(const Size& size) override;

    // Adds the page (a container; null is ignored) after the last one.
    void addPage(Widget* page);
    void removeAllPages();
    std::size_t getPageCount() const { return pages_.size(); }
    Widget* getPage(std::size_t index) const { return index < pages_.size() ? pages_[index] : nullptr; }
    const std::vector<Widget*>& getPages() const { return pages_; }

    void scrollToPage(int index, float seconds);
    void scrollToPage(int index) { scrollToPage(index, kPageTurnSeconds); }
    // Jumps to the page at once.
    void setCurrentPageIndex(int index) { scrollToPage(index, 0.0f); }
    int getCurrentPageIndex() const { return current_; }

    void setIndicatorEnabled(bool enabled) { indicator_ = enabled; }
    bool isIndicatorEnabled() const { return indicator_; }

    // Called when a drag turns the page.
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

protected:
    void onDragEnded(const Vec2& dragDelta, double dragSeconds) override;

private:
    void layoutPages();
    float pageWidth() const { return getContentSize().width; }

    std::vector<Widget*> pages_;
    int current_ = 0;
    bool indicator_ = false;
    EventCallback callback_;
};

} // namespace engine
