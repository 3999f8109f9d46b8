/*
 * Animates coins or diamonds flying across a layer and updates the counters that show the totals.
 * The functions in flights fill in a CurrencyFlight with a path, sounds and timing, and
 * RunCurrencyFlight plays it. The amount is booked before anything moves, while the label is
 * refreshed after showDelay, so the counter shows the old total until then. Counters read their
 * totals from Storage and keep no copy.
 */
#include "meta/CurrencyFlight.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "meta/MetaCommon.h"

using engine::Vec2;

namespace {

const char* SpriteOf(Currency currency) {
    return currency == Currency::Coins ? "Cmn_EffectC.png" : "Cmn_EffectD.png";
}

// A larger changeX moves the target left: 0 gives -38 and 50 gives -88.
float X(int changeX) {
    return -38.0f - static_cast<float>(changeX);
}

} // namespace

// Reads the stored total afresh, so the change must be booked before this call. A panel without a
// label is skipped.
void CounterPanel::Refresh() const {
    if (label == nullptr) return;
    const int total = currency == Currency::Coins ? Storage::GetTotalCoin() : Storage::GetTotalDiamond();
    label->setString(meta::Format("%d", total));
}

// Returns to kCounterPanelScale, not to 1, so the panel ends at the size it was built with. The
// pulse takes 0.4 seconds.
void CounterPanel::Pulse() const {
    using namespace engine;
    if (panel == nullptr) return;
    panel->runAction(
        Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, kCounterPanelScale)));
}

CounterPanels BuildCounterPanels(engine::Node* layer) {
    CounterPanels panels;
    // The currency is set before Refresh, which chooses the total by it. The label is a child of
    // the panel, so it moves and scales with it.
    auto build = [layer](CounterPanel& p, Currency currency, const char* image, float y) {
        p.currency = currency;
        p.panel =
            Gen.GetSprite(layer, kCounterPanelScale, image, Vec2(-30.0f, static_cast<float>(ChangeY) + y), 1);
        p.label = Gen.createLabel(p.panel, "", meta::kFont, Vec2(110.0f, 33.0f), 26.0f, meta::kTextBrown, 0);
        p.Refresh();
    };
    build(panels.coins, Currency::Coins, "Cmn_CPanel.png", 730.0f);
    build(panels.diamonds, Currency::Diamonds, "Cmn_DPanel.png", 680.0f);
    return panels;
}

void RunCurrencyFlight(engine::Node* layer, engine::Node* runner, const CurrencyFlight& flight,
                       const CounterPanel* panel, const std::function<void()>& book,
                       std::function<void()> shown) {
    using namespace engine;
    // Booking comes first so that the stored total is already right when the label is refreshed,
    // and does not depend on the animation reaching its end.
    if (book) book();

    std::vector<FiniteTimeActionPtr> steps;
    for (int i = 0; i < flight.sprites; ++i) {
        // Pauses go between sprites, not before the first: three sprites start at 0, 1 and 2 times
        // the spacing.
        if (i > 0) steps.push_back(DelayTime::create(flight.spacing));
        // The flight is copied because the caller's object may be gone when a later sprite starts.
        // The layer is a plain pointer and must outlive the sequence.
        steps.push_back(CallFunc::create([layer, flight] {
            if (!flight.sound.empty()) sfx::Play(flight.sound);
            Sprite* sprite = Gen.GetSprite(layer, flight.spriteScale, flight.sprite, flight.start, flight.z);
            auto path = BezierTo::create(flight.duration, {flight.control1, flight.control2, flight.end});
            auto eased = EaseBezierAction::create(path);
            eased->setBezierParamer(0.5f, 0.5f, 1.0f, 1.0f);
            // The sprite removes itself on landing, so finished flights leave no nodes on the
            // layer.
            sprite->runAction(Sequence::create(eased, RemoveSelf::create()));
        }));
    }
    // With zero sprites there is nothing to run, but booking and the counter update still take
    // place.
    if (!steps.empty()) runner->runAction(Sequence::createWithVector(std::move(steps)));

    // Without a counter on screen, the shown callback still comes after the same delay, timed on
    // the runner instead.
    if (panel == nullptr || panel->panel == nullptr) {
        if (shown) meta::After(runner, flight.showDelay, std::move(shown));
        return;
    }
    // A copy of the panel's pointers and currency, so the delayed callback does not rely on the
    // caller's CounterPanel still existing.
    const CounterPanel target = *panel;
    meta::After(target.panel, flight.showDelay, [target, flight, shown = std::move(shown)] {
        // The label is refreshed before shown runs, so that callback finds the new total on
        // screen.
        target.Refresh();
        if (!flight.showSound.empty()) sfx::Play(flight.showSound);
        if (shown) shown();
        if (flight.pulse) target.Pulse();
    });
}

// Cards stand in two rows of four, with the column taken from the remainder. Card 6 gives (6 - 1)
// % 4 = 1, so x is 900, and y is 50 for the second row. Numbers outside 1 to 8 give the zero
// vector.
engine::Vec2 PackFlightControlPoint(int card) {
    if (card < 1 || card > 8) return {};
    static constexpr float kX[4] = {90.0f, 900.0f, 1700.0f, 2500.0f};
    return {kX[(card - 1) % 4], card <= 4 ? 1000.0f : 50.0f};
}

namespace flights {

CurrencyFlight ShopPack(Currency currency, int card) {
    CurrencyFlight f;
    f.sprite = SpriteOf(currency);
    f.start = {0.0f, 0.0f};
    f.control1 = PackFlightControlPoint(card);
    const bool coins = currency == Currency::Coins;
    // The heights match those in BuildCounterPanels, so the sprites end level with the counter of
    // their currency.
    f.end = {X(ChangeX), static_cast<float>(ChangeY) + (coins ? 730.0f : 680.0f)};
    f.sound = coins ? "coin_effect_5.mp3" : "diamond_effect_3.mp3";
    f.showSound = coins ? "coin_add.mp3" : "diamond_add.mp3";
    return f;
}

CurrencyFlight ShopBoosterPayment(engine::Vec2 buyButtonLeft) {
    CurrencyFlight f;
    f.sprite = SpriteOf(Currency::Diamonds);
    f.start = {0.0f, 0.0f};
    f.control1 = {-300.0f - static_cast<float>(ChangeX), 1700.0f + 2.0f * static_cast<float>(ChangeY)};
    f.end = buyButtonLeft;
    f.duration = 0.6f;
    f.sound = "diamond_effect_3.mp3";
    f.showDelay = 0.1f;
    return f;
}

CurrencyFlight DailyVideoCard(Currency currency) {
    CurrencyFlight f;
    const bool coins = currency == Currency::Coins;
    f.sprite = SpriteOf(currency);
    f.start = {853.0f, 208.0f};
    f.control1 = {coins ? 2000.0f : 1000.0f, 200.0f};
    f.end = {-38.0f, static_cast<float>(ChangeY) + (coins ? 725.0f : 675.0f)};
    f.sound = "diamond_effect_3.mp3";
    // The counter sounds are crossed here compared with ShopPack, as in DailyClaim, while the
    // flight sound is the same for both currencies.
    f.showSound = coins ? "diamond_add.mp3" : "coin_add.mp3";
    return f;
}

CurrencyFlight DailyClaim(Currency currency) {
    CurrencyFlight f;
    const bool coins = currency == Currency::Coins;
    f.sprite = SpriteOf(currency);
    f.start = {512.0f, 384.0f};
    f.control1 = {1100.0f, 650.0f};
    f.end = {X(ChangeX), static_cast<float>(ChangeY) + (coins ? 730.0f : 675.0f)};
    // The daily claim pairs the sounds the other way round from the shop.
    f.sound = coins ? "diamond_effect_3.mp3" : "coin_effect_5.mp3";
    f.showSound = coins ? "diamond_add.mp3" : "coin_add.mp3";
    return f;
}

// Uses the start and first control point of DailyClaim but the sound pairs of ShopPack. The caller
// supplies the end point, so the counter may stand anywhere.
CurrencyFlight Spin(Currency currency, engine::Vec2 panelPosition) {
    CurrencyFlight f;
    const bool coins = currency == Currency::Coins;
    f.sprite = SpriteOf(currency);
    f.start = {512.0f, 384.0f};
    f.control1 = {1100.0f, 650.0f};
    f.end = panelPosition;
    f.sound = coins ? "coin_effect_5.mp3" : "diamond_effect_3.mp3";
    f.showSound = coins ? "coin_add.mp3" : "diamond_add.mp3";
    return f;
}

// Flies a smaller icon to the cost panel and bends the path with both control points. A showDelay
// of 0 adds no wait before the counter refresh, and the panel does not pulse.
CurrencyFlight UpgradePayment(engine::Vec2 costPanelLeft) {
    CurrencyFlight f;
    f.sprite = "CMN_PlayPop_TIcon1.png";
    f.spriteScale = 0.6f;
    f.start = {-90.0f, 730.0f};
    f.control1 = {-350.0f, 1500.0f};
    f.control2 = {0.0f, 100.0f};
    f.end = costPanelLeft;
    f.duration = 0.6f;
    f.sound = "diamond_effect_3.mp3";
    f.showDelay = 0.0f;
    f.pulse = false;
    return f;
}

} // namespace flights
