#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"
#include "foundation/Deliveries.h"
#include "foundation/TapRoutes.h"

#include <functional>
#include <string>
#include <vector>

class PopupManager;

// The protocol every popup of the layer follows: it is built once (its panel at scale 0, its
// taps registered right after their nodes), opened, pressed and closed through the steps below.
namespace popup {

// Every touch tests the popups' routes in this order, each only while its panel's tag is Open; a
// hit in one popup does not stop the test of the next ones. A route's groups are all tested, and in
// a group the first tap hit wins.
enum RouteOrder {
    PlayRoute,
    LevelCompleteRoute,
    LevelFailedRoute,
    PauseRoute,
    QuitRoute,
    TimeRoute, // the three extension offers, in PopupType order of OfferOf
    CustomerRoute,
    SecondChanceRoute,
    NoJobRoute,
    NotEnoughRoute,
    SettingsRoute,
    EnergyRoute,
    AchievementsRoute, // only the close button: the claim buttons are engine buttons
    FreeDiamondsRoute,
};

enum class PressSound { None, Click, Close };

// How a panel opens.
struct Opening {
    bool moveToCentre = true; // the panel goes to (512, 384) first
    bool fadeDimmer = true;   // the dimmer fades in over 0.1 s
    // Without a middle step the tag becomes Open right after the scale; with one, the middle step
    // runs and the tag becomes Open 0.25 s later.
    bool hasMiddleStep = true;
    std::vector<engine::Node*> popIn;  // nodes set to scale 0 and scaled to 1 in the middle step
    float popInDelay = 0.0f;           // wait before the pop-in starts
    std::function<void()> middle;      // runs first in the middle step
    std::function<void()> afterOpened; // runs right after the tag became Open
};

// The background music, from the start (after a level or a quit, or the music switched on).
void StartMusic();
// Pushes the shop on the given tab (1 coins, 2 diamonds, 3 boosters), to come back here.
void PushShop(int tab);
// Straight to another popup: the panel is parked at once; the dimmer is left alone.
void HandOver(engine::Node* panel);

// One popup of the layer: its panel and the protocol's steps on it. The popups reach each other
// only through the layer's Show operations.
class Popup {
public:
    explicit Popup(PopupManager& layer) : layer(layer) {}
    virtual ~Popup() = default;
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    // Builds the panel at scale 0 and registers its taps; called once, in drawing order.
    virtual void Build() = 0;
    engine::Sprite* Panel() const { return panel; }

protected:
    // ---- Building ---------------------------------------------------------------------------------
    // The panel, a child of the layer, at scale 0 and tagged Closed.
    engine::Sprite* MakePanel(const std::string& image, engine::Vec2 position = {512.0f, 384.0f});
    engine::Label* MakeLabel(engine::Node* parent, const std::string& text, engine::Vec2 pos, float size,
                             engine::Color3B colour, int z = 0);
    engine::Sprite* MakeCloseButton(engine::Vec2 pos);
    void AddRays();
    // Two stars on `parent` that fade in and out out of step with each other.
    static void AddStars(engine::Node* parent, engine::Vec2 first, engine::Vec2 second);
    // The popup's route, tested while its panel is Open.
    taps::Route& Route(RouteOrder order);

    // ---- The steps ----------------------------------------------------------------------------------
    // Scale up (0.3 s, back-out), the optional middle step, then the tag becomes Open.
    void Open(Opening opening);
    // The dimmer waits 0.2 s and fades out; the panel scales away and then runs `endStep`.
    void Close(std::function<void()> endStep);
    // Close, then the tag becomes Closed and the owner's touches are let through (popupOpen = 0).
    void CloseAndUnlock();
    // Press sound, Busy tag (when `busy`), press pulse on the button, then the action.
    void Press(engine::Node* button, PressSound sound, bool busy, std::function<void()> action);
    void FadeDimmerIn();
    void FadeDimmerOut();

    // ---- Shared with the layer ----------------------------------------------------------------------
    // Asks for a rewarded video that grants `grant`; `paidHere` when the layer's per-frame check pays
    // it (otherwise the owner does).
    void RequestVideo(deliveries::Grant grant, bool paidHere);
    // The tutorial spotlight and pointer on `target` (moved by `shift`); `afterPop` once it popped.
    void PointSpotlight(engine::Node* target, engine::Vec2 shift, std::function<void()> afterPop);
    // The tutorial's pointer and spotlight go.
    void ClearSpotlight();

    PopupManager& layer;
    engine::Sprite* panel = nullptr;
};

} // namespace popup
