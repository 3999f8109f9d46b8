#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

#include <functional>
#include <string>

// The money effect of the pushed screens (shop, daily reward, lucky spin, upgrades, versus results):
// a few coin or diamond sprites fly along a Bezier path between the screen and a counter panel,
// and the panel then shows the new total with a short pulse.
//
// Money is booked in saved progress when the flight starts (the caller's `book` runs at once); the
// sprites and the panel only animate what is already saved, so a screen closed or a process
// killed during the flight loses nothing.

enum class Currency { Coins, Diamonds };

// A coin or diamond counter of a pushed screen: "Cmn_CPanel.png" / "Cmn_DPanel.png" holding a
// "%d" label of the saved total.
struct CounterPanel {
    Currency currency = Currency::Coins;
    engine::Sprite* panel = nullptr;
    engine::Label* label = nullptr;

    // The label shows the saved total now.
    void Refresh() const;
    // Scale to 0.9 over 0.2 s, then back to the panels' 0.85 over 0.2 s.
    void Pulse() const;
};

struct CounterPanels {
    CounterPanel coins;
    CounterPanel diamonds;
    void Refresh() const {
        coins.Refresh();
        diamonds.Refresh();
    }
};

inline constexpr float kCounterPanelScale = 0.85f;

// Both panels at z 1, scale 0.85, at (-30, ChangeY + 730) (coins) and (-30, ChangeY + 680)
// (diamonds), their labels at (110, 33), size 26, brown, showing the saved totals.
CounterPanels BuildCounterPanels(engine::Node* layer);

// One flight: what flies, along which path, and how the panel shows the booking.
struct CurrencyFlight {
    std::string sprite; // "Cmn_EffectC.png" / "Cmn_EffectD.png" or a screen's own icon
    float spriteScale = 1.0f;
    int z = 7;
    engine::Vec2 start;    // layer space
    engine::Vec2 control1; // absolute, layer space
    engine::Vec2 control2; // (0, 0) in every row of the shop's table
    engine::Vec2 end;
    float duration = 0.8f;
    std::string sound; // played as each sprite starts ("" for none)
    int sprites = 3;
    float spacing = 0.08f;  // between two sprites
    float showDelay = 0.8f; // when the panel shows the new total
    std::string showSound;  // played when it does ("" for none)
    bool pulse = true;      // the panel pulses after showing
};

// Books (runs `book` at once), then starts the sprites on `runner` (each added to `layer`), and
// after the flight's showDelay rewrites `panel`'s label from saved progress, plays its sound,
// runs `shown` and pulses the panel. `panel` may be null (a bare flight, e.g. a payment whose
// label was rewritten by the caller).
void RunCurrencyFlight(engine::Node* layer, engine::Node* runner, const CurrencyFlight& flight,
                       const CounterPanel* panel, const std::function<void()>& book,
                       std::function<void()> shown = {});

// The flights of the screens, as tables of rows. Points use ChangeX / ChangeY as they are when
// the row is asked for.
namespace flights {
// A shop pack of card 1..8 flying from the layer's origin to its panel; booking shown after 0.8 s.
CurrencyFlight ShopPack(Currency currency, int card);
// Diamonds paid for a booster, flying to `buyButtonLeft` (layer space); panel shown after 0.1 s.
CurrencyFlight ShopBoosterPayment(engine::Vec2 buyButtonLeft);
// A video card of the daily reward (2 diamonds or 100 coins).
CurrencyFlight DailyVideoCard(Currency currency);
// The daily claim of coins or diamonds.
CurrencyFlight DailyClaim(Currency currency);
// A spin prize flying to the panel at `panelPosition`.
CurrencyFlight Spin(Currency currency, engine::Vec2 panelPosition);
// The upgrade screen's payment: its coin icon flying to `costPanelLeft` (layer space).
CurrencyFlight UpgradePayment(engine::Vec2 costPanelLeft);
} // namespace flights

// Card 1..8 of a pack tab: the first control point of its flight (0, 0 outside).
engine::Vec2 PackFlightControlPoint(int card);
