#pragma once

#include "engine/core/Types.h"
#include "engine/desktop/Sdl.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
namespace desktop {
class WindowHost;
}
} // namespace engine

namespace windowtest {

// A frame as the window showed it: 32-bit ARGB pixels, row by row.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;
    engine::Color3B at(int x, int y) const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// What a player must be able to see on a screenshot of the window, checked on its pixels and on
// the scene that was drawn (the running scene's nodes say where things are):
//   - no pixel of the screen area in the bars' colour (nothing live on what looks like a bar);
//   - every spotlight's target shows through its hole: the pixel at the spotlight's centre is
//     the same with and without the spotlight drawn;
//   - every customer shows its own colour at the middle of its body (when no veil or dimmer
//     darkens the screen on purpose);
//   - every round placeholder is drawn as wide as high (within 2 %);
// and, called for a popup, expectDarkerOutside: every pixel of the screen area outside the popup
// darker than before it opened. A new check is one more entry in the list checkAll runs.
class ScreenChecks {
public:
    explicit ScreenChecks(engine::desktop::WindowHost& host);

    // The frame the window showed last.
    Frame capture() const;
    // Runs every check on a frame just drawn of the running scene; failures name the shot.
    void checkAll(const Frame& frame, const std::string& shot);

    // The spotlight shown on the screen area, if any.
    const engine::Sprite* shownSpotlight() const;
    // Whether the frame shows that colour (within a few levels) at a design point.
    bool shows(const Frame& frame, const engine::Vec2& design, const engine::Color3B& colour,
               int tolerance = 6) const;
    // (`ignore`: nodes whose boxes change on their own between the frames, a button pulsing.)
    void expectDarkerOutside(const Frame& before, const Frame& after, const engine::Node* popup,
                             const std::string& what,
                             const std::vector<const engine::Node*>& ignore = {}) const;
    // The index-th node (in drawing order) drawn with that image whose middle is on the screen area;
    // null for none.
    const engine::Node* shownImage(const std::string& image, int index = 0) const;

    // How many customers the last frame's check found on the screen area and looked at.
    int customersChecked() const { return customersChecked_; }
    // ... and how many round placeholders.
    int roundsChecked() const { return roundsChecked_; }
    // Checks by name: each gets the frame and the shot's name.
    using Check = std::function<void(const Frame&, const std::string&)>;
    void add(const std::string& name, Check check) { checks_.push_back({name, std::move(check)}); }

private:
    void noBarColour(const Frame& frame, const std::string& shot) const;
    void spotlightTargetsShow(const Frame& frame, const std::string& shot);
    void customersShow(const Frame& frame, const std::string& shot) const;
    void roundsAreRound(const Frame& frame, const std::string& shot) const;

    engine::Vec2 pixelOf(const engine::Vec2& design) const;
    SDL_Rect screenArea(const Frame& frame) const;

    engine::desktop::WindowHost& host_;
    std::vector<std::pair<std::string, Check>> checks_;
    mutable int customersChecked_ = 0;
    mutable int roundsChecked_ = 0;
};

// Nodes of the running scene drawn with some opacity: every ancestor visible, the product of the
// opacities above 0 (`fully`: 255 all the way).
std::vector<const engine::Node*> ShownNodes(bool fully = false);

} // namespace windowtest
