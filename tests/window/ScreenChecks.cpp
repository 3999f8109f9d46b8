/*
 * Compares what a window frame shows with what the running scene's node tree says should be there.
 * A captured frame is a copy of the host's last drawn pixels, while node boxes are read live, so a
 * check holds only while the scene still stands as it did when the frame was drawn. Positions are
 * worked out in design units and turned into window pixels by the host just before a pixel is
 * read. The checks registered in the constructor run together through checkAll; the customer and
 * round checks also leave counts, so that a test can tell a pass from nothing having been looked
 * at.
 */
#include "tests/window/ScreenChecks.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/WindowHost.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace engine;
using engine::desktop::SceneRenderer;

namespace windowtest {

namespace {

constexpr const char* kSpotlight = "CMN_Intro_Bg.png";

// Walks parent before child, multiplying opacities on the way down: a child at 128 under a parent
// at 128 has about 0.25. Opacity can only fall along a branch, so a node that fails the test takes
// its whole subtree with it. With fully set even an opacity of 254 (0.996) is refused.
void Collect(const Node* node, float alpha, bool fully, std::vector<const Node*>& out) {
    if (!node->isVisible()) return;
    const float mine = alpha * static_cast<float>(node->getOpacity()) / 255.0f;
    if (mine <= 0.0f || (fully && mine < 0.999f)) return;
    out.push_back(node);
    for (const Node* child : node->getChildren()) Collect(child, mine, fully, out);
}

// Nodes that are neither sprite nor button, and sprites without an image, give an empty name,
// which callers must skip before looking it up in the catalogue.
std::string ImageOf(const Node* node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(node))
        return sprite->hasImage() ? sprite->getImageName() : "";
    if (const auto* button = dynamic_cast<const Button*>(node)) return button->getCurrentImage();
    return "";
}

// Covers the node's own content size only; children that stand out of it are not included.
Rect WorldBox(const Node* node) {
    return node->getNodeToWorldTransform().apply(Rect(Vec2(), node->getContentSize()));
}

Vec2 Mid(const Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

bool OnScreen(const Vec2& p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= kDesignWidth && p.y <= kDesignHeight;
}

// Drawn with some area, its middle on the screen area.
bool DrawnOnScreen(const Node* node) {
    // A node scaled down to nothing is still visible in the tree, so its world size is tested as
    // well as its place.
    const Rect box = WorldBox(node);
    return box.size.width >= 1.0f && box.size.height >= 1.0f && OnScreen(Mid(box));
}

// The weights add up to 1000 and the sum is not divided, so white is 255000. Results are only good
// for comparing with each other; staying in integers keeps a difference of one colour step.
int Luminance(const Color3B& c) {
    return 299 * c.r + 587 * c.g + 114 * c.b;
}

std::string Describe(const Color3B& c) {
    // Appended one piece at a time: a chain of + makes a Release build warn falsely of overlaps.
    std::string text = "(";
    text.append(std::to_string(c.r)).append(", ").append(std::to_string(c.g));
    text.append(", ").append(std::to_string(c.b)).append(")");
    return text;
}

// The tolerance applies to each channel by itself, not to their sum: with 3, a colour off by 3 in
// all three channels still matches.
bool Near(const Color3B& a, const Color3B& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace

Color3B Frame::at(int x, int y) const {
    // Outside the frame the answer is black, which a caller can't tell from a pixel that is really
    // black.
    if (!inside(x, y)) return Color3B(0, 0, 0);
    const Uint32 p =
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return Color3B(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
}

// The pointers belong to the scene and are good only as long as its nodes live. Without a running
// scene the list is empty.
std::vector<const Node*> ShownNodes(bool fully) {
    std::vector<const Node*> out;
    if (const Scene* scene = Director::getInstance()->getRunningScene()) Collect(scene, 1.0f, fully, out);
    return out;
}

ScreenChecks::ScreenChecks(desktop::WindowHost& host) : host_(host) {
    // The stored lambdas hold this, so the object has to stay where it was built: the checks in a
    // copy would still run on the original.
    add("bars", [this](const Frame& f, const std::string& s) { noBarColour(f, s); });
    add("spotlights", [this](const Frame& f, const std::string& s) { spotlightTargetsShow(f, s); });
    add("customers", [this](const Frame& f, const std::string& s) { customersShow(f, s); });
    add("rounds", [this](const Frame& f, const std::string& s) { roundsAreRound(f, s); });
}

Frame ScreenChecks::capture() const {
    Frame frame;
    const SDL_Surface* surface = host_.lastFrame();
    if (!surface) return frame;
    frame.width = surface->w;
    frame.height = surface->h;
    frame.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    // Rows are copied one by one because the surface's pitch may be larger than its width times 4
    // bytes, while the frame's rows follow each other without gaps.
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w)],
                    static_cast<const Uint8*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::size_t>(surface->w) * 4);
    return frame;
}

void ScreenChecks::checkAll(const Frame& frame, const std::string& shot) {
    // Stops here when there was no surface to capture, since the checks index the pixels by the
    // frame's size.
    ASSERT_GT(frame.width, 0) << shot;
    for (const auto& [name, check] : checks_) {
        SCOPED_TRACE(shot + ": " + name);
        check(frame, shot);
    }
}

Vec2 ScreenChecks::pixelOf(const Vec2& design) const {
    return host_.toWindow(design);
}

// The part of the frame, in pixels, that the full scans keep to, so that the bars beside it are
// not taken for game content.
SDL_Rect ScreenChecks::screenArea(const Frame& frame) const {
    return SceneRenderer::fit(Size(static_cast<float>(frame.width), static_cast<float>(frame.height)),
                              SceneRenderer::kWideScreenAspect);
}

// Records a failure itself besides returning false, so a caller's EXPECT_TRUE adds its own message
// to the colours reported here.
bool ScreenChecks::shows(const Frame& frame, const Vec2& design, const Color3B& colour, int tolerance) const {
    const Vec2 p = pixelOf(design);
    const Color3B c = frame.at(static_cast<int>(p.x), static_cast<int>(p.y));
    const bool ok = Near(c, colour, tolerance);
    if (!ok)
        ADD_FAILURE() << "at design " << design.x << "," << design.y << " the frame shows " << Describe(c)
                      << ", not " << Describe(colour);
    return ok;
}

void ScreenChecks::noBarColour(const Frame& frame, const std::string& shot) const {
    // What looks like a bar: a block of 8 x 8 pixels all in the bars' colour (a game text may be
    // written in it, never a patch of the screen area).
    constexpr int kBlock = 8;
    const SDL_Rect area = screenArea(frame);
    const Color4B bar = SceneRenderer::kBarColor;
    // Packed in the same order as the frame's pixels; the top byte is masked off below, as it
    // plays no part in the colour.
    const Uint32 barPixel = (static_cast<Uint32>(bar.r) << 16) | (static_cast<Uint32>(bar.g) << 8) | bar.b;
    auto isBar = [&](int x, int y) {
        return (frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                             static_cast<std::size_t>(x)] &
                0x00FFFFFFu) == barPixel;
    };
    int count = 0, firstX = -1, firstY = -1;
    for (int y = area.y; y + kBlock <= area.y + area.h; ++y) {
        // The block moves one pixel at a time, so overlapping places all count: a patch of 10 x 10
        // pixels gives 3 x 3 = 9. The count says that there is a patch, not how many.
        for (int x = area.x; x + kBlock <= area.x + area.w; ++x) {
            bool all = true;
            for (int dy = 0; dy < kBlock && all; ++dy)
                for (int dx = 0; dx < kBlock && all; ++dx) all = isBar(x + dx, y + dy);
            if (all && count++ == 0) firstX = x, firstY = y;
        }
    }
    EXPECT_EQ(count, 0) << shot << ": patches of the screen area in the bars' colour, the first at " << firstX
                        << "," << firstY;
}

const Sprite* ScreenChecks::shownSpotlight() const {
    for (const Node* node : ShownNodes())
        if (ImageOf(node) == kSpotlight && DrawnOnScreen(node)) return static_cast<const Sprite*>(node);
    return nullptr;
}

void ScreenChecks::spotlightTargetsShow(const Frame& frame, const std::string& shot) {
    for (const Node* node : ShownNodes()) {
        if (ImageOf(node) != kSpotlight || !DrawnOnScreen(node)) continue;
        const Rect box = WorldBox(node);
        const Vec2 centre = Mid(box);
        if (!OnScreen(centre)) continue;
        const Vec2 p = pixelOf(centre);
        const Color3B veiled = frame.at(static_cast<int>(p.x), static_cast<int>(p.y));
        // The same frame without the spotlight: what it points at.
        auto* spot = const_cast<Node*>(node);
        // Nothing advances the scene between the two captures, so the spotlight is the only
        // difference between them. It must be made visible and drawn again afterwards, or later
        // checks and captures would meet a scene and a last frame without it.
        spot->setVisible(false);
        host_.show();
        const Frame bare = capture();
        spot->setVisible(true);
        host_.show();
        const Color3B target = bare.at(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_TRUE(Near(veiled, target, 3))
            << shot << ": the spotlight at " << centre.x << "," << centre.y << " shows " << Describe(veiled)
            << " over its target's " << Describe(target);
        // ... and it is a veil: a point well away from the hole is darker with it.
        const Vec2 far(centre.x < kDesignWidth / 2 ? kDesignWidth - 20.0f : 20.0f,
                       centre.y < kDesignHeight / 2 ? kDesignHeight - 20.0f : 20.0f);
        // The point lies 20 design units in from the two edges opposite the spotlight's half of
        // the screen. Equal brightness fails too, as the comparison is strict.
        const Vec2 q = pixelOf(far);
        EXPECT_LT(Luminance(frame.at(static_cast<int>(q.x), static_cast<int>(q.y))),
                  Luminance(bare.at(static_cast<int>(q.x), static_cast<int>(q.y))))
            << shot << ": the spotlight does not veil the rest of the screen";
    }
}

void ScreenChecks::customersShow(const Frame& frame, const std::string& shot) const {
    // Cleared before the early returns, so a veiled or dimmed frame leaves 0 and not the count of
    // an earlier shot. A test that needs proof that customers were seen has to gather it over
    // several shots, as this value covers the last one only.
    customersChecked_ = 0;
    const std::vector<const Node*> shown = ShownNodes();
    // A veil or a dimmer darkens the customers on purpose.
    for (const Node* node : shown) {
        const std::string image = ImageOf(node);
        if (image == kSpotlight && DrawnOnScreen(node)) return;
        if (SceneRenderer::isDimmerImage(image) && DrawnOnScreen(node)) return;
    }
    int seen = 0;
    // Only fully opaque nodes are taken here: a customer fading in or out blends with what is
    // behind it and would not show its own fill colour.
    for (const Node* node : ShownNodes(true)) {
        std::string name;
        Rect box;
        // A skeleton is measured by the bounds of what it draws, not by its content size.
        if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(node)) {
            name = skeleton->getSkeletonName();
            box = node->getNodeToWorldTransform().apply(skeleton->getLocalBounds());
        } else {
            name = ImageOf(node);
            box = WorldBox(node);
        }
        if (name.empty() || AssetCatalogue::instance().look(name).kind != "customer") continue;
        // The middle of the figure's body (its lower two thirds, under the head).
        const Vec2 body(box.getMidX(), box.getMinY() + box.size.height * 0.37f);
        // For a box that starts at y 100 and is 200 high the body point is at 174. A customer
        // partly past the left or right edge, as when walking in, is left out.
        if (!OnScreen(body) || box.getMinX() < 0.0f || box.getMaxX() > kDesignWidth) continue;
        if (box.size.width < 8.0f || box.size.height < 8.0f) continue; // scaled to nothing (a closed popup)
        // Counted before the colour is compared, so a hidden customer still counts as looked at.
        ++seen;
        EXPECT_TRUE(shows(frame, body, SceneRenderer::placeholderFill(name)))
            << shot << ": the customer " << name << " at " << body.x << "," << body.y << " is hidden";
    }
    customersChecked_ = seen;
}

// Works from the transforms alone and reads no pixels, hence the unnamed frame.
void ScreenChecks::roundsAreRound(const Frame&, const std::string& shot) const {
    roundsChecked_ = 0;
    for (const Node* node : ShownNodes()) {
        const std::string image = ImageOf(node);
        if (image.empty()) continue;
        const Size size = node->getContentSize();
        if (size.width <= 0.0f || std::fabs(size.width - size.height) > 0.5f) continue;
        if (AssetCatalogue::instance().look(image).shape != "round") continue;
        // Only what is meant to be round: no node under the screen's root layer scaled unevenly.
        bool even = true;
        // The walk ends before the scene and its direct children, so uneven scaling there does not
        // excuse a node and shows up below as a wrong shape. Absolute values let a mirrored node
        // (-1 by 1) pass as even.
        for (const Node* n = node; n && n->getParent() && n->getParent()->getParent(); n = n->getParent())
            even = even && std::fabs(std::fabs(n->getScaleX()) - std::fabs(n->getScaleY())) < 1e-3f;
        if (!even) continue;
        const AffineTransform world = node->getNodeToWorldTransform();
        // Measuring along the node's own two sides, from its mapped corners, gives the true
        // lengths even when it is rotated.
        const Vec2 o = pixelOf(world.apply(Vec2(0, 0)));
        const Vec2 x = pixelOf(world.apply(Vec2(size.width, 0)));
        const Vec2 y = pixelOf(world.apply(Vec2(0, size.height)));
        const float w = (x - o).length(), h = (y - o).length();
        if (w < 4.0f || !OnScreen(world.apply(Vec2(size.width * 0.5f, size.height * 0.5f)))) continue;
        ++roundsChecked_;
        // The two sides may differ by 2% of the longer one: 100 x 99 pixels passes, 100 x 97 does
        // not.
        EXPECT_LE(std::fabs(w - h), 0.02f * std::max(w, h))
            << shot << ": " << image << " is drawn " << w << " x " << h << " pixels";
    }
}

const Node* ScreenChecks::shownImage(const std::string& image, int index) const {
    // The index is lowered only for a node that matches and is on the screen, so index 1 means the
    // second such node in tree order. Without one the result is null, which callers have to
    // expect.
    for (const Node* node : ShownNodes())
        if (ImageOf(node) == image && DrawnOnScreen(node) && index-- == 0) return node;
    return nullptr;
}

void ScreenChecks::expectDarkerOutside(const Frame& before, const Frame& after, const Node* popup,
                                       const std::string& what,
                                       const std::vector<const Node*>& ignore) const {
    ASSERT_NE(popup, nullptr) << what;
    ASSERT_EQ(before.width, after.width);
    // The popup and everything drawn of it (a close button may stand out of its panel).
    Rect box = WorldBox(popup);
    // The boxes come from the scene as it is now, so the popup must still be open as in the second
    // frame. A panel from x 100 to 500 with a button from 480 to 540 grows to 100 to 540; nodes
    // without area are left out, as their position alone would stretch the box.
    for (const Node* node : ShownNodes()) {
        bool under = false;
        for (const Node* n = node; n && !under; n = n->getParent()) under = n == popup;
        const Rect r = WorldBox(node);
        if (under && r.size.width > 0.0f && r.size.height > 0.0f) {
            const float x0 = std::min(box.getMinX(), r.getMinX()), y0 = std::min(box.getMinY(), r.getMinY());
            box = Rect(x0, y0, std::max(box.getMaxX(), r.getMaxX()) - x0,
                       std::max(box.getMaxY(), r.getMaxY()) - y0);
        }
    }
    const Vec2 a = pixelOf(box.origin), b = pixelOf(Vec2(box.getMaxX(), box.getMaxY()));
    // Rounded outwards, so that pixels the popup's edge covers only in part are not compared. Min
    // and max are needed because the vertical order of the corners may turn over between design
    // and window.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))),
              x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y))),
              y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    const SDL_Rect area = screenArea(after);
    std::vector<SDL_Rect> skipped;
    for (const Node* node : ignore) {
        // Null entries are allowed, since shownImage may have found nothing.
        if (!node) continue;
        const Rect r = WorldBox(node);
        // Grown by a quarter of its size on each side, so an image 100 wide leaves out 150: room
        // for one that pulses or turns between the frames. The highest design y comes first
        // because window rows count downwards.
        const Vec2 p = pixelOf(Vec2(r.getMinX() - r.size.width * 0.25f, r.getMaxY() + r.size.height * 0.25f));
        const Vec2 q = pixelOf(Vec2(r.getMaxX() + r.size.width * 0.25f, r.getMinY() - r.size.height * 0.25f));
        skipped.push_back(SDL_Rect{static_cast<int>(p.x), static_cast<int>(p.y),
                                   static_cast<int>(q.x - p.x) + 1, static_cast<int>(q.y - p.y) + 1});
    }
    int brighter = 0, firstX = -1, firstY = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
            const SDL_Point at{x, y};
            if (std::any_of(skipped.begin(), skipped.end(),
                            [&](const SDL_Rect& r) { return SDL_PointInRect(&at, &r); }))
                continue;
            const int was = Luminance(before.at(x, y)), is = Luminance(after.at(x, y));
            // A pixel that stayed the same counts against the popup too; only black that stays
            // black is let through, as it can't get darker.
            if (is < was || (was == 0 && is == 0)) continue;
            if (brighter++ == 0) firstX = x, firstY = y;
        }
    }
    EXPECT_EQ(brighter, 0) << what << ": pixels outside the popup not darker behind it, the first at "
                           << firstX << "," << firstY;
}

} // namespace windowtest
