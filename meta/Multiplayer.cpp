/*
 * Runs a versus match as three scenes of one class: the opponent search, the timed round and the
 * results. MULTIPLAYER_NO selects the phase in init, and the search and the round end by writing
 * the next number and replacing the scene with a new one. Members do not survive that change, so
 * the opponent's character and the player's customer and dish totals travel in the MULT_ globals.
 * Within a phase a Build method makes the nodes, then a Start method launches timed actions, many
 * of them on the background sprite kept as actionRunner. In the round, taps hand dishes to
 * customers, update polls the customers for completed orders, and the clock or a wrong tap ends
 * play through EndRound.
 */
#include "meta/Multiplayer.h"

#include "engine/core/Action.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/Customer.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "foundation/ZEPADS.h"
#include "meta/CurrencyFlight.h"
#include "meta/MetaCommon.h"

#include <algorithm>
#include <string>

using namespace engine;
using meta::kFont;

namespace {

// StartRound schedules the one-second clock under this key and EndRound cancels it by the same
// key.
constexpr const char* kTimerKey = "Multiplayer::Timer";
// These opacities look alike on screen but serve as states: a tapped dish drops to 254 while its
// pulse runs and returns to 255, and the result button waits at 253 until it is faded in.
constexpr uint8_t kLive = 255;
constexpr uint8_t kPressed = 254;
constexpr uint8_t kNotLive = 253;
constexpr float kSceneFade = 0.5f;
constexpr float kPanelPulseSeconds = 0.4f;
const Vec2 kCentre{512.0f, 384.0f};
const Vec2 kCustomerEntry{1250.0f, 350.0f};
const Color3B kTimerColour{176, 92, 57};
const Color3B kPenaltyColour{255, 0, 0};

// Both ends must be included: DrawCharacterOrder needs every number from 1 to kCharacters and
// would loop forever if the upper one never came up.
int Draw(int lo, int hi) {
    return RandomGenerator::getInstance().randomInt(lo, hi);
}

// The versus search sounds, the clock ticks and the count-up loop follow the music switch.
int PlayAtMusic(const char* file, bool loop = false) {
    // The returned id is what lets CountLabelDone stop the looped count-up sound later.
    return AudioEngine::getInstance().play(file, loop, static_cast<float>(MUSIC));
}

// The clamp keeps the icon's file name valid if the global holds no drawn character: 0, for
// example, gives character 1.
int OpponentCharacter() {
    return std::clamp(MULT_RANDOMC_NO, 1, Multiplayer::kCharacters);
}

} // namespace

// ---- Build -----------------------------------------------------------------------------------------

Scene* Multiplayer::createScene() {
    return GameScene::create(Multiplayer::create());
}

Multiplayer* Multiplayer::create() {
    return makeInit<Multiplayer>();
}

bool Multiplayer::init() {
    // 2 opens the round and 3 the results; any other value, including 0, starts a search.
    phase = MULTIPLAYER_NO == 2   ? VersusPhase::VersusRound
            : MULTIPLAYER_NO == 3 ? VersusPhase::VersusResults
                                  : VersusPhase::OpponentSearch;
    InstallInput();
    ApplyUiScale(this);
    popupScale = iPhone5 ? 1.0f : 1.1f;
    tableStage = 0;
    // Dishes stay untappable until the first lay-out has popped in; SetFoodPosition switches this
    // on.
    tapsOn = false;
    placeTaken.fill(false);
    DrawCharacterOrder();

    switch (phase) {
    case VersusPhase::OpponentSearch:
        BuildSearch();
        StartSearch();
        break;
    case VersusPhase::VersusRound:
        BuildRound();
        StartIntro();
        break;
    case VersusPhase::VersusResults:
        BuildResults();
        StartResults();
        break;
    }
    return true;
}

void Multiplayer::InstallInput() {
    // The mode is left only through its own flow: the back key does nothing.
    InstallSceneInput(this, [this](Touch& touch) { return OnTouchBegan(touch); }, {});
}

// Fills positions 1 to kCharacters with a random permutation, drawing again while the number
// already stands in an earlier position. With 3 and 1 placed, a third draw of 3 is rejected and a
// 2 is kept. Index 0 is unused, which matches the 1-based characterCursor.
void Multiplayer::DrawCharacterOrder() {
    for (int position = 1; position <= kCharacters; ++position) {
        int character = 0;
        do {
            character = Draw(1, kCharacters);
        } while (std::find(characterOrder.begin() + 1, characterOrder.begin() + position, character) !=
                 characterOrder.begin() + position);
        characterOrder[position] = character;
    }
}

bool Multiplayer::OnTouchBegan(Touch& touch) {
    // While a scene change or an ending runs, the touch is still claimed but reaches no route.
    if (touchLock) return true;
    // The routes get the point twice, as the touch reports it and in this layer's space, because
    // ApplyUiScale may make the two differ.
    const Vec2 point = convertToNodeSpace(touch.getLocation());
    touches.Dispatch({touch.getLocation(), point});
    return true;
}

// ---- Search ----------------------------------------------------------------------------------------

void Multiplayer::BuildSearch() {
    // The background doubles as the runner of the phase's timeline. Keeping that timeline off the
    // popup lets ConnectOpponent stop the popup's actions without cancelling the scene change.
    actionRunner = Gen.GetSprite(this, 1.0f, "MltPopBG.png", kCentre);
    connectPopup = Gen.GetSprite(this, popupScale, "MltConPop.png", kCentre);
    playerIcon = Gen.GetSprite(connectPopup, 1.0f, "MltIconC0.png", Vec2(146.0f, 265.0f));
    // Scale 0 hides the opponent until ConnectOpponent gives the icon its face; the faces flashed
    // meanwhile are separate sprites at the same point.
    opponentIcon = Gen.GetSprite(connectPopup, 0.0f, "MltIconC1.png", Vec2(446.0f, 265.0f));

    connectTag = Gen.GetSprite(connectPopup, 1.0f, "MltConPRTag.png", Vec2(18.0f, 608.0f), -1);
    // Rotation turns about the anchor, so the tag swings from near its upper right corner instead
    // of its middle.
    connectTag->setAnchorPoint(Vec2(0.9f, 0.9f));
    connectTag->runAction(RepeatForever::create(Sequence::create(
        RotateTo::create(0.5f, -5.0f), RotateTo::create(0.5f, 0.0f), RotateTo::create(0.5f, -5.0f),
        RotateTo::create(0.5f, 0.0f), DelayTime::create(1.0f))));

    connectText = Gen.GetSprite(connectPopup, 0.5f, "MltConnTxt.png", Vec2(288.0f, 158.0f));
    for (int i = 0; i < 3; ++i) {
        connectDots[i] = Gen.GetSprite(connectPopup, 0.5f, "MltConnTxtDot.png",
                                       Vec2(420.0f + 20.0f * static_cast<float>(i), 150.0f));
        connectDots[i]->setVisible(false);
    }
}

void Multiplayer::StartSearch() {
    actionRunner->runAction(DelayedCall::create(0.1f, [] { ZEPADS::ShowInterstitialAd(); }));

    auto show = [this](int i) { return CallFunc::create([this, i] { connectDots[i]->setVisible(true); }); };
    // One pass lasts 1.4 s: the dots appear at 0.5, 0.8 and 1.1 s and vanish together at 1.4 s.
    connectPopup->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), show(0), DelayTime::create(0.3f), show(1),
                         DelayTime::create(0.3f), show(2), DelayTime::create(0.3f), CallFunc::create([this] {
                             for (Sprite* dot : connectDots) dot->setVisible(false);
                         }))));

    // Ten faces at half-second steps take 5 s; the opponent is fixed at 5.5 s and the scene
    // changes at 6.5 s.
    actionRunner->runAction(Sequence::create(
        Repeat::create(DelayedCall::create(0.5f, [this] { FlashFace(); }), 10), DelayTime::create(0.5f),
        CallFunc::create([this] { ConnectOpponent(); }), DelayTime::create(1.0f), CallFunc::create([this] {
            touchLock = true;
            // Set before the replacement, because the new scene's init reads it to choose the
            // round.
            MULTIPLAYER_NO = 2;
            scenes::Replace(SceneId::Versus, kSceneFade);
        })));
}

// Each face shrinks for 0.5 s and removes itself, as long as the gap to the next call, so the
// faces follow one another without piling up. The faces are only show: the real opponent is drawn
// in ConnectOpponent.
void Multiplayer::FlashFace() {
    PlayAtMusic("MltConnectFind.mp3");
    Sprite* face = Gen.GetSprite(connectPopup, 1.1f, meta::Format("MltIconC%d.png", Draw(1, kCharacters)),
                                 Vec2(446.0f, 265.0f));
    face->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.1f)), RemoveSelf::create()));
}

void Multiplayer::ConnectOpponent() {
    // Kept in a global because the round and results scenes must show the same opponent.
    MULT_RANDOMC_NO = Draw(1, kCharacters);
    opponentIcon->setTexture(meta::Format("MltIconC%d.png", MULT_RANDOMC_NO));
    opponentIcon->setScale(1.1f);
    opponentIcon->runAction(EaseBackIn::create(ScaleTo::create(0.2f, 1.0f)));
    // Ends the dot loop, which runs on the popup itself; the tag has its own action and keeps
    // swinging. The loop is cut about 1.3 s into a pass, with the dots showing, so they are hidden
    // by hand.
    connectPopup->stopAllActions();
    for (Sprite* dot : connectDots) dot->setVisible(false);
    PlayAtMusic("MltConnected.mp3");
    connectText->setTexture("MltConnTxt1.png");
}

// ---- Round: build and intro ------------------------------------------------------------------------

Vec2 Multiplayer::DishGridPoint(int stage, int slot) {
    // Each stage has two rows of stage + 1 columns, which gives the 2 * stage + 2 slots that
    // SetFoodPosition fills. Out-of-range stages and slots are clamped to the nearest valid one.
    const int columns = std::clamp(stage, 1, 4) + 1;
    const int index = std::clamp(slot, 1, 2 * columns) - 1;
    const int column = index % columns;
    const float y = index < columns ? 360.0f : 220.0f;
    // Centres the row on x 512 with 160 between columns. Stage 2 has 3 columns: slot 1 lands at
    // (352, 360), and slot 5, index 4 and column 1 of the lower row, at (512, 220).
    const float x = 512.0f + (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f) * 160.0f;
    return {x, y};
}

void Multiplayer::BuildRound() {
    actionRunner = Gen.GetSprite(this, 1.0f, "MltBackbg.png", kCentre);
    frontBoard = Gen.GetSprite(this, 1.0f, "MltFrtbg.png", kCentre, 5);
    timeUpSign = Gen.GetSprite(this, 0.0f, "Mlt_TimeUp.png", kCentre, 11);
    // The first dish on the table that is hit takes the tap.
    taps::Group& dishes = touches.Slot(RoundRoute)
                              .When([this] { return phase == VersusPhase::VersusRound; })
                              .Exclusive()
                              .Add()
                              .When([this] { return tapsOn; });
    // The sprites for the largest table are made once and parked; later lay-outs only move them.
    // The tap condition reads dishCount at the time of the tap, so a growing table needs no new
    // routes.
    for (int d = 1; d <= kMaxDishes; ++d) {
        Sprite* dish = Gen.GetSprite(this, 1.0f, meta::Format("MltTablFood%d.png", d), ParkPosition, 5);
        tableDishes[d - 1] = dish;
        dishes.On({dish}, [this, dish] { TapDish(dish); })
            .When([this, d] { return d <= dishCount; })
            .Live()
            .Local();
    }

    timeLeft = kRoundSeconds;
    timerPanel =
        Gen.GetSprite(this, 1.0f, "MltTimerP.png", Vec2(512.0f, static_cast<float>(ChangeY) + 730.0f), 6);
    roundTimeLabel = Gen.createLabel(timerPanel, meta::Format("%.2ds", timeLeft), kFont, Vec2(130.0f, 38.0f),
                                     30.0f, kTimerColour, 1);
    servedLabel = Gen.createLabel(timerPanel, "00", kFont, Vec2(320.0f, 38.0f), 30.0f, kTimerColour, 1);

    // At order 10 the dim covers the dishes (5) and the clock panel (6), while the time-up sign at
    // 11 stays above it.
    roundDim = Gen.GetSprite(this, 1.0f, "BlackBg.png", kCentre, 10, 0);
    vsIcon = Gen.GetSprite(this, 1.0f, "Mlt_Vs_Icn.png", kCentre, 10, 0);

    // Both icons wait outside the 1024-wide stage. The intro's 1000-point moves bring them to x
    // 312 and 712, and the opposite moves take them back out.
    playerIcon = Gen.GetSprite(this, 1.3f, "MltIconC0.png", Vec2(-688.0f, 484.0f), 10);
    playerTrail = Gen.GetSprite(playerIcon, 0.8f, "Mlt_Vs_EffectL.png", Vec2(-55.0f, 70.0f), -1);
    opponentIcon = Gen.GetSprite(this, 1.3f, meta::Format("MltIconC%d.png", OpponentCharacter()),
                                 Vec2(1712.0f, 284.0f), 10);
    opponentTrail = Gen.GetSprite(opponentIcon, 0.8f, "Mlt_Vs_EffectR.png", Vec2(190.0f, 72.0f), -1);
}

void Multiplayer::StartIntro() {
    // The dim (0.7 s), the icons slide in (0.5 s), the face-off (2 s), the icons slide out while the
    // dim lifts (0.6 s): 3.8 s in all.
    roundDim->runAction(Sequence::create(
        DelayTime::create(0.5f), FadeIn::create(0.2f), CallFunc::create([this] {
            sfx::Play("MltVsScreen.mp3");
            vsIcon->runAction(FadeIn::create(0.4f));
            playerIcon->runAction(MoveBy::create(0.5f, Vec2(1000.0f, 0.0f)));
            // The trails suggest speed, so they are hidden as soon as the icons stand still.
            opponentIcon->runAction(
                Sequence::create(MoveBy::create(0.5f, Vec2(-1000.0f, 0.0f)), CallFunc::create([this] {
                                     playerTrail->setVisible(false);
                                     opponentTrail->setVisible(false);
                                 })));
            actionRunner->runAction(Sequence::create(
                DelayTime::create(2.5f), CallFunc::create([this] {
                    vsIcon->runAction(FadeOut::create(0.4f));
                    // The icons now leave the way they came, so each trail takes the other image
                    // and moves to the opposite side to stay behind its icon.
                    playerTrail->setTexture("Mlt_Vs_EffectR.png");
                    playerTrail->setPosition(Vec2(190.0f, 72.0f));
                    opponentTrail->setTexture("Mlt_Vs_EffectL.png");
                    opponentTrail->setPosition(Vec2(-55.0f, 70.0f));
                    playerTrail->setVisible(true);
                    opponentTrail->setVisible(true);
                    playerIcon->runAction(MoveBy::create(0.5f, Vec2(-1000.0f, 0.0f)));
                    opponentIcon->runAction(MoveBy::create(0.5f, Vec2(1000.0f, 0.0f)));
                    // 0.4 s of waiting and 0.2 s of fading fill the 0.6 s before StartRound, so
                    // play begins as the dim disappears.
                    roundDim->runAction(Sequence::create(DelayTime::create(0.4f), FadeOut::create(0.2f)));
                }),
                DelayTime::create(0.6f), CallFunc::create([this] { StartRound(); })));
        })));
}

void Multiplayer::StartRound() {
    // Lay-outs come at 1 s, 9 s, 17 s and so on, an 8 s period.
    actionRunner->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([this] { SetFoodPosition(); }), DelayTime::create(7.0f))));
    // The four opening customers come at 2, 4.5, 7 and 9.5 s. The first needs the lay-out at 1 s,
    // and the fourth follows the second lay-out, so it may already order two dishes. Later
    // customers come from update, one for each completed order.
    actionRunner->runAction(
        Repeat::create(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { CallCustomer(); }),
                                        DelayTime::create(0.5f)),
                       4));
    schedule([this](float dt) { Timer(dt); }, 1.0f, kTimerKey);
    // update does nothing useful before this point, so polling starts together with the clock.
    scheduleUpdate();
}

// ---- Round: table and customers ---------------------------------------------------------------------

void Multiplayer::RandomPos() {
    // Gives dishes 1 to dishCount distinct slots from the same range. The search covers only the
    // entries already set, and reaching its end means the slot is still free.
    for (int d = 1; d <= dishCount; ++d) {
        int slot = 0;
        do {
            slot = Draw(1, dishCount);
        } while (std::find(dishSlot.begin() + 1, dishSlot.begin() + d, slot) != dishSlot.begin() + d);
        dishSlot[d] = slot;
    }
}

void Multiplayer::SetFoodPosition() {
    // Sprites are about to move, so taps wait until the new table has finished popping in.
    tapsOn = false;
    // The stages give 4, 6, 8 and 10 dishes, then stay at 10 while the slots are reshuffled. The
    // count never falls, so a dish ordered before a new lay-out can still be found on the table.
    tableStage = std::min(tableStage + 1, 4);
    dishCount = 2 * tableStage + 2;
    dishSlot.fill(0);
    RandomPos();

    // A dish still pulsing from a tap is reset with the others.
    for (Sprite* dish : tableDishes) {
        dish->stopAllActions();
        dish->setPosition(ParkPosition);
        // Stopping a tap's pulse also drops the callback that restores the opacity; without this
        // line the dish would stay marked as pressed.
        dish->setOpacity(kLive);
    }
    for (int d = 1; d <= dishCount; ++d) {
        Sprite* dish = tableDishes[d - 1];
        dish->setTexture(meta::Format("MltTablFood%d.png", d));
        dish->setPosition(DishGridPoint(tableStage, dishSlot[d]));
        dish->setScale(0.0f);
        // TapDish reads the dish number back from the tag.
        dish->setTag(d);
        auto pop = EaseBackOut::create(ScaleTo::create(0.3f, 1.0f));
        // The pops share one length, so the last dish's callback can speak for the whole table.
        if (d == dishCount) {
            dish->runAction(Sequence::create(pop, CallFunc::create([this] {
                                                 // EndRound stops the runner's actions but not the
                                                 // dishes' own, so a pop that finishes after time is
                                                 // up must not switch the taps back on.
                                                 if (!roundOver) tapsOn = true;
                                             })));
        } else {
            dish->runAction(pop);
        }
    }
}

int Multiplayer::GetEmptyPlace() {
    // Collects the free places first, so one draw picks evenly among them; 0 means that none is
    // free.
    std::vector<int> free;
    for (int place = 1; place <= CustomerPlace::Count; ++place) {
        if (!placeTaken[place]) free.push_back(place);
    }
    if (free.empty()) return 0;
    return free[static_cast<std::size_t>(Draw(0, static_cast<int>(free.size()) - 1))];
}

void Multiplayer::CallCustomer() {
    const int place = GetEmptyPlace();
    if (place == 0) return;
    // Steps through the shuffled order and wraps from kCharacters to 1, so a character comes back
    // only after the others have had a turn.
    characterCursor = characterCursor % kCharacters + 1;
    Customer* customer = Customer::create(CharacterName[characterOrder[characterCursor]]);
    if (customer == nullptr) return;

    // Counted only once the customer exists, so that serial stays the position in customers plus
    // one. GiveFoodToCustomer indexes the vector by serial - 1 and relies on this.
    ++calledCount;
    placeTaken[place] = true;
    customer->setPosition(kCustomerEntry);
    addChild(customer);
    customer->serial = calledCount;
    customers.push_back(customer);

    // Before the second lay-out orders are single dishes; then one or two, possibly the same twice.
    const int n = std::max(dishCount, 4);
    // A second dish of 0 stands for an order of one dish.
    int first = 0;
    int second = 0;
    if (tableStage < 2) {
        first = Draw(1, n);
    } else {
        const int count = Draw(1, 2);
        first = Draw(1, n);
        if (count == 2) second = Draw(1, n);
    }
    customer->Set_MltOrder(first, second);

    customer->place = place;
    // The zero duration puts the customer at the place without a visible walk from the entry
    // point.
    customer->runAction(MoveTo::create(0.0f, CustomerPlace::Position(place)));
    customer->Play_MltIdle();
}

int Multiplayer::GetFoodCustomer(int dish) const {
    // The vector is in order of arrival, so when several customers want the same dish the earliest
    // one gets it.
    for (const Customer* customer : customers) {
        if (!customer->isOrdering) continue;
        for (int k = 0; k < std::min(customer->dishCount, 2); ++k) {
            // The served flag belongs to the order's entry, not to the dish number, so an order
            // for the same dish twice takes two taps.
            if (customer->orderDishes[k] == dish && !customer->dishServed[k]) return customer->serial;
        }
    }
    return 0;
}

void Multiplayer::GiveFoodToCustomer(int dish, int serial) {
    // Serials start at 1; this also rejects the 0 with which GetFoodCustomer reports no taker.
    if (serial < 1 || serial > static_cast<int>(customers.size())) return;
    Customer* customer = customers[static_cast<std::size_t>(serial - 1)];
    // A global, since the results scene counts up to it after this scene is gone.
    MULT_DISH_NO += 1;
    sfx::Play("BreadTap.mp3");
    const int slot = customer->Send_MltOrder(dish);
    // Slots are 1 or 2 here and index dishIcon directly, unlike orderDishes, which is read from 0.
    // Another result means there is no icon to fly to.
    if (slot == 1 || slot == 2) FlyDish(dish, customer, slot);
}

void Multiplayer::FlyDish(int dish, Customer* customer, int slot) {
    Sprite* icon = customer->dishIcon[static_cast<std::size_t>(slot)];
    Sprite* table = tableDishes[static_cast<std::size_t>(dish - 1)];
    if (icon == nullptr || icon->getParent() == nullptr) return;
    // The icon's position is relative to its parent in the customer, so it goes through world
    // space into this layer, where the flying sprite lives.
    const Vec2 target = convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));

    // A copy flies and removes itself on arrival; the table's own sprite stays in place for the
    // next order.
    Sprite* flying =
        Gen.GetSprite(this, 1.0f, meta::Format("MltTablFood%d.png", dish), table->getPosition(), 6);
    flying->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.3f, target, 120.0f, 1), ScaleTo::create(0.3f, 0.5f)),
                         DelayTime::create(0.05f), CallFunc::create([] { sfx::Play("T2_ReceiveFood.mp3"); }),
                         RemoveSelf::create()));
}

// ---- Round: taps, clock and end ---------------------------------------------------------------------

void Multiplayer::TapDish(Sprite* dish) {
    // Marks the dish as pressed for the 0.25 s of its pulse, after which the callback makes it
    // live again.
    dish->setOpacity(kPressed);
    dish->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.15f, 1.0f),
                                     CallFunc::create([dish] { dish->setOpacity(kLive); })));
    const int number = dish->getTag();
    const int serial = GetFoodCustomer(number);
    if (serial != 0) {
        GiveFoodToCustomer(number, serial);
    } else {
        WrongTap();
    }
}

void Multiplayer::WrongTap() {
    sfx::Play("T2_wrongtap.mp3");
    // The penalty can pass zero: with 1 s left, taking off 2 gives -1, which is shown as 0 and
    // ends the round.
    timeLeft -= kWrongTapSeconds;
    const bool timeUp = timeLeft <= 0;
    if (timeUp) timeLeft = 0;
    // The format pads to two digits, so 9 shows as 09s.
    roundTimeLabel->setString(meta::Format("%.2ds", timeLeft));

    Label* penalty =
        Gen.createLabel(timerPanel, "-2sec", kFont, Vec2(137.0f, 20.0f), 36.0f, kPenaltyColour, 1);
    penalty->runAction(
        Sequence::create(Spawn::create(MoveBy::create(0.5f, Vec2(0.0f, -30.0f)),
                                       Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.2f))),
                         RemoveSelf::create()));

    // Comes last, so the label already shows 00s and the penalty text is on its way when the round
    // ends.
    if (timeUp) EndRound();
}

void Multiplayer::Timer(float) {
    if (roundOver) return;
    timeLeft = std::max(timeLeft - 1, 0);
    roundTimeLabel->setString(meta::Format("%.2ds", timeLeft));
    // Ticks at 5, 4, 3, 2, 1 and 0 seconds left.
    if (timeLeft <= 5) PlayAtMusic("MltClock.mp3");
    if (timeLeft == 0) EndRound();
}

void Multiplayer::update(float) {
    // Once time is up nothing counts: a customer whose order completes later is neither counted nor
    // replaced.
    if (phase != VersusPhase::VersusRound || roundOver) return;
    // An index loop, because CallCustomer appends to customers; growing the vector could
    // invalidate an iterator held by a range loop.
    for (std::size_t i = 0; i < customers.size(); ++i) {
        Customer* customer = customers[i];
        if (customer->versusState != 1) continue;
        // A completed order reports state 1; moving it on to 2 makes it count once, although this
        // runs every frame.
        customer->versusState = 2;
        served += 1;
        servedLabel->setString(std::to_string(served));
        // Freed before the call below, so the replacement finds a place even when the others are
        // taken.
        if (customer->place >= 1 && customer->place <= CustomerPlace::Count)
            placeTaken[customer->place] = false;
        CallCustomer();
    }
}

void Multiplayer::EndRound() {
    // The clock and a wrong tap can both bring time to zero; the flag lets only the first of them
    // through.
    if (roundOver) return;
    roundOver = true;
    unschedule(kTimerKey);
    tapsOn = false;
    // Cancels further lay-outs and opening customers that have not yet been called.
    actionRunner->stopAllActions();
    OnComplete();
}

void Multiplayer::OnComplete() {
    touchLock = true;
    // Hands the count to the results scene, which compares it with the opponent's.
    MULT_CUSTOMER_NO = served;
    roundDim->stopAllActions();
    roundDim->runAction(FadeIn::create(0.3f));
    // The sign waits, pops, throbs twice and holds, 2.4 s in all, and then the results scene
    // replaces this one without a fade.
    timeUpSign->runAction(Sequence::create(
        DelayTime::create(0.3f), EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)),
        ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.2f, 1.1f),
        ScaleTo::create(0.2f, 1.0f), DelayTime::create(1.0f), CallFunc::create([] {
            MULTIPLAYER_NO = 3;
            scenes::Replace(SceneId::Versus, 0.0f);
        })));
}

// ---- Results ---------------------------------------------------------------------------------------

void Multiplayer::BuildResults() {
    actionRunner = Gen.GetSprite(this, 1.0f, "MltFinalBG.png", kCentre);
    banner = Gen.GetSprite(this, 1.0f, "MltFinalVictry.png", Vec2(512.0f, 640.0f));
    resultStars[0] = Gen.GetSprite(this, 0.0f, "MltStar1.png", Vec2(415.0f, 650.0f));
    resultStars[1] = Gen.GetSprite(this, 0.0f, "MltStar2.png", Vec2(512.0f, 670.0f), 1);
    resultStars[2] = Gen.GetSprite(this, 0.0f, "MltStar3.png", Vec2(608.0f, 650.0f));

    playerIcon = Gen.GetSprite(this, 1.0f, "MltIconC0.png", Vec2(52.0f, 353.0f));
    opponentIcon =
        Gen.GetSprite(this, 1.0f, meta::Format("MltIconC%d.png", OpponentCharacter()), Vec2(972.0f, 353.0f));
    const char* plates[2] = {"MltFinalPlyr1.png", "MltFinalPlyr2.png"};
    Sprite* icons[2] = {playerIcon, opponentIcon};
    // Side 0 is the player and side 1 the opponent, here and in the label arrays, while winnerSide
    // uses 1 and 2.
    for (int side = 0; side < 2; ++side) {
        Gen.GetSprite(icons[side], 1.0f, plates[side], Vec2(72.0f, -30.0f));
        Sprite* rays = Gen.GetSprite(icons[side], 0.7f, "MltFinalRays.png", Gen.GetCenter(icons[side]), -1);
        rays->runAction(RepeatForever::create(RotateBy::create(5.4f, 360.0f)));
        // The rays already turn while hidden; OnFinal only has to show the winner's pair.
        rays->setVisible(false);
        winnerRays[side] = rays;
    }

    // Both sides start with the same text image; OnFinal swaps the winner's.
    resultTexts[0] = Gen.GetSprite(this, 0.0f, "MltFinalText2.png", Vec2(52.0f, 180.0f));
    resultTexts[1] = Gen.GetSprite(this, 0.0f, "MltFinalText2.png", Vec2(972.0f, 180.0f));
    resultButton = Gen.GetSprite(this, 0.0f, "Mlt_ClaimBtn.png", Vec2(512.0f, 55.0f));
    // OnFinal's fade raises this to 255 once the counts are finished and the button has grown from
    // scale 0.
    resultButton->setOpacity(kNotLive);
    touches.Slot(ResultsRoute)
        .When([this] { return phase == VersusPhase::VersusResults; })
        .Add()
        .On({resultButton}, [this] { PressResult(); })
        .Live()
        .Local();

    const Color3B white = Color3B::white();
    Gen.createLabel(this, "60s", kFont, Vec2(296.0f, 407.0f), 30.0f, WinColour, 1);
    Gen.createLabel(this, "60s", kFont, Vec2(718.0f, 407.0f), 30.0f, WinColour, 1);
    customerLabels[0] = Gen.createLabel(this, "0", kFont, Vec2(270.0f, 352.0f), 30.0f, white, 1);
    customerLabels[1] = Gen.createLabel(this, "0", kFont, Vec2(747.0f, 352.0f), 30.0f, white, 1);
    dishLabels[0] = Gen.createLabel(this, "0", kFont, Vec2(284.0f, 296.0f), 30.0f, white, 1);
    dishLabels[1] = Gen.createLabel(this, "0", kFont, Vec2(720.0f, 296.0f), 30.0f, white, 1);
    Gen.createLabel(this, "05", kFont, Vec2(470.0f, 165.0f), 42.0f, white, 1);

    // Kept in a member because PressResult passes the address of the diamond counter to a flight
    // that goes on after the method returns.
    panels_ = BuildCounterPanels(this);
    coinPanel = panels_.coins.panel;
    coinLabel = panels_.coins.label;
    diamondPanel = panels_.diamonds.panel;
    diamondLabel = panels_.diamonds.label;
}

void Multiplayer::StartResults() {
    PopStar(0, 0.2f);
    PopStar(1, 0.5f);
    PopStar(2, 0.7f);
    actionRunner->runAction(Sequence::create(
        DelayTime::create(2.0f), RepeatForever::create(DelayedCall::create(2.0f, [this] { PulseStars(); }))));
    actionRunner->runAction(DelayedCall::create(1.0f, [this] {
        // The opponent's result is drawn here, from 25 to 40 customers, and kept because
        // CountDishes builds the dish count on it.
        opponentCustomers = Draw(25, 40);
        CountCustomers(MULT_CUSTOMER_NO, opponentCustomers);
    }));
}

void Multiplayer::PopStar(int index, float delay) {
    static constexpr const char* kSounds[3] = {"Mlt_Star1.mp3", "Mlt_Star2.mp3", "Mlt_Star3.mp3"};
    const char* sound = kSounds[index];
    // The jump has no displacement, so the star hops 30 points on the spot during the same 0.3 s
    // in which it grows to 1.2.
    resultStars[static_cast<std::size_t>(index)]->runAction(
        Sequence::create(DelayTime::create(delay), CallFunc::create([sound] { sfx::Play(sound); }),
                         Spawn::create(EaseBackOut::create(ScaleTo::create(0.3f, 1.2f)),
                                       JumpBy::create(0.3f, Vec2(0.0f, 0.0f), 30.0f, 1)),
                         EaseBackIn::create(ScaleTo::create(0.1f, 1.0f))));
}

void Multiplayer::PulseStars() {
    for (std::size_t i = 0; i < resultStars.size(); ++i) {
        // The stars start 0.3 s apart, at 0, 0.3 and 0.6 s, which makes the pulse run from left to
        // right.
        resultStars[i]->runAction(Sequence::create(DelayTime::create(0.3f * static_cast<float>(i)),
                                                   ScaleTo::create(0.3f, 1.3f),
                                                   ScaleTo::create(0.15f, 1.0f)));
    }
}

void Multiplayer::CountCustomers(int player, int opponent) {
    // A tie goes to the opponent: 30 against 30 gives 2. The dish counts never change this
    // verdict.
    winnerSide = player > opponent ? 1 : 2;
    StartCountPair(0, player, opponent);
}

void Multiplayer::CountDishes(int player) {
    // With 30 customers and a draw of 7 the opponent shows 37 dishes. If it won and the player
    // served 45, the next line raises it to between 46 and 50.
    opponentDishes = opponentCustomers + Draw(5, 10);
    // An opponent that won on customers never shows fewer dishes.
    if (opponentDishes < player && winnerSide == 2) opponentDishes = player + Draw(1, 5);
    StartCountPair(1, player, opponentDishes);
}

void Multiplayer::StartCountPair(int pair, int player, int opponent) {
    progressSound = PlayAtMusic("MltProgress.mp3", true);
    // Two labels must finish before the pair is done.
    pairPending_[static_cast<std::size_t>(pair)] = 2;
    const int targets[2] = {player, opponent};
    for (int side = 0; side < 2; ++side) {
        Label* label = pair == 0 ? customerLabels[side] : dishLabels[side];
        // Entries 0 and 1 hold the customer counts and 2 and 3 the dish counts, side 0 first in
        // each pair.
        countValues[static_cast<std::size_t>(pair * 2 + side)] = 0;
        const int target = targets[side];
        label->runAction(RepeatForever::create(
            DelayedCall::create(kCountTick, [this, pair, side, target] { CountTick(pair, side, target); })));
    }
}

void Multiplayer::CountTick(int pair, int side, int target) {
    Label* label = pair == 0 ? customerLabels[side] : dishLabels[side];
    int& value = countValues[static_cast<std::size_t>(pair * 2 + side)];
    // Counts in twos: a target of 7 shows 2, 4, 6 and then 7 on the finishing tick, and a target
    // of 0 finishes on its first tick.
    if (value + 2 <= target) {
        value += 2;
        label->setString(std::to_string(value));
        return;
    }
    // The tick that passes the target shows the target itself, in the side's colour, and pulses.
    value = target;
    // Ends the repeating tick that made this call. It has to come before the pulse is started, or
    // it would cancel that too.
    label->stopAllActions();
    label->setString(std::to_string(target));
    const bool playerWon = winnerSide == 1;
    const bool isPlayer = side == 0;
    // The colour follows the winner by customers, so the winner's dish count is shown in WinColour
    // even if it is the lower one.
    label->setColor(playerWon == isPlayer ? WinColour : LoseColour);
    label->runAction(Sequence::create(ScaleTo::create(0.15f, 1.3f), ScaleTo::create(0.15f, 1.0f),
                                      CallFunc::create([this, pair] { CountLabelDone(pair); })));
}

void Multiplayer::CountLabelDone(int pair) {
    // The pair ends once, with its slower label, even when both finish in the same frame.
    int& pending = pairPending_[static_cast<std::size_t>(pair)];
    if (pending <= 0) return;
    if (--pending > 0) return;
    AudioEngine::getInstance().stop(progressSound);
    sfx::Play("MltCountDone.mp3");
    // The customer pair leads on to the dish pair, and the dish pair to the finale.
    if (pair == 0) {
        CountDishes(MULT_DISH_NO);
    } else {
        OnFinal();
    }
}

void Multiplayer::OnFinal() {
    sfx::Play("Mlt_WinEffect.mp3");
    for (Sprite* text : resultTexts) {
        text->setScale(2.0f);
        text->runAction(EaseBounceIn::create(ScaleTo::create(0.3f, 1.0f)));
    }
    const std::size_t winner = winnerSide == 1 ? 0 : 1;
    resultTexts[winner]->setTexture("MltFinalText1.png");
    // Its first growth comes after 2 s, long after the 0.3 s bounce has settled, so the two do not
    // compete for the scale.
    resultTexts[winner]->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(2.0f), ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f),
                         ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f))));
    winnerRays[winner]->setVisible(true);
    // Only the picture differs; PressResult chooses the outcome from winnerSide.
    if (winnerSide == 2) resultButton->setTexture("Mlt_RetryBtn.png");

    resultButton->runAction(Sequence::create(
        DelayTime::create(1.0f), ScaleTo::create(0.15f, 1.0f), FadeIn::create(0.1f), CallFunc::create([] {
            sfx::Play("Mlt_CompltSnd.mp3");
            ZEPADS::ShowInterstitialAd();
        }),
        RepeatForever::create(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.15f, 1.0f),
                                               DelayTime::create(1.5f)))));
}

void Multiplayer::PressResult() {
    sfx::Play("CMNClick.mp3");
    resultButton->setOpacity(kPressed);
    // Ends the idle pulse, which would otherwise keep changing the scale during the press pulse.
    resultButton->stopAllActions();
    press::PressPulse(resultButton);
    // No second tap can start another flight or scene change while this one runs.
    touchLock = true;

    auto toLevelMap = [] { scenes::Replace(SceneId::LevelMap, kSceneFade); };
    if (winnerSide == 1) {
        // The win is booked at the tap, so nothing that happens to the scene can lose it; the
        // panel shows the new total when the first diamond lands, pulses, and the level map follows.
        CurrencyFlight flight;
        flight.sprite = "Cmn_EffectD.png";
        flight.start = Vec2(670.0f, 125.0f);
        flight.control1 = Vec2(1500.0f, 125.0f);
        flight.control2 = Vec2(0.0f, 0.0f);
        flight.end = diamondPanel->getPosition();
        flight.sound = "diamond_effect_3.mp3";
        flight.showSound = "diamond_add.mp3";
        RunCurrencyFlight(
            this, actionRunner, flight, &panels_.diamonds,
            [this] {
                // Makes the grant happen once, however often the flight calls back.
                if (claimed) return;
                claimed = true;
                Storage::AddDiamonds(kWinDiamonds);
            },
            [this, toLevelMap] { meta::After(diamondPanel, kPanelPulseSeconds, toLevelMap); });
    } else {
        // Nothing is granted for a loss; the delay leaves time to see the press before the level
        // map opens.
        meta::After(actionRunner, 0.8f, toLevelMap);
    }
}
