// The daily reward screen: the track, the video cards, the claim popup and the daily tutorial.
#include "meta/DailyScreen.h"

#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/WallClock.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "meta/MetaCommon.h"
#include "meta/Purchase.h"

#include <string>
#include <vector>

using namespace engine;
using meta::Format;

namespace {

// One step below the uint8_t maximum of 255, so a node given this opacity still looks practically
// opaque.
constexpr uint8_t kDimmed = 254;
constexpr Vec2 kCentre{512.0f, 384.0f};

// Positions inside the main panel, 130 apart and indexed from 0 while days count from 1: day 3 is
// kDayX[2], at x = 360.
constexpr float kDayX[daily::kDays] = {100.0f, 230.0f, 360.0f, 490.0f, 620.0f, 750.0f, 880.0f};
constexpr float kDayY = 115.0f;
constexpr float kMarkerBelow = 80.0f;
constexpr float kVideoCardX[3] = {162.0f, 512.0f, 862.0f};
constexpr float kVideoCardY = 200.0f;

const Color4B kDayOutline{85, 85, 85, 255};
const Color4B kClaimedOutline{177, 93, 59, 255};

// Where the four stars of cards 2 and 3 twinkle, and their waits before and after.
struct Star {
    Vec2 at;
    float before, after;
};
// One twinkle takes 1.05 s (0.5 growing, 0.3 held, 0.25 shrinking) plus the star's own waits, so
// the loops last 1.85, 2.65, 2.85 and 3.35 s and the stars do not blink in step.
constexpr Star kStars[4] = {
    {{60.0f, 200.0f}, 0.5f, 0.3f},
    {{245.0f, 215.0f}, 0.9f, 0.7f},
    {{85.0f, 95.0f}, 1.3f, 0.5f},
    {{230.0f, 120.0f}, 1.7f, 0.6f},
};

// Takes a node off the screen without removing it. Its actions are stopped first, since a running
// move would carry it away from ParkPosition, and ClaimAvailable compares the claim marker with
// exactly that position.
void Park(Node* node) {
    node->stopAllActions();
    node->setPosition(ParkPosition);
}

// Guards the day - 1 indexing of the node arrays; the day after the last one, which Claim stores
// once the track is finished, is not valid.
bool Valid(int day) {
    return day >= 1 && day <= daily::kDays;
}

} // namespace

// The popup's tag is the state of the claim: Closed, Opening, Open, Claiming and back to Closed.
// The tap groups test it to decide who may react. Before BuildClaimPopup has made the popup, it
// reads as Closed.
int DailyScreen::PopupState() const {
    return nodes.claimPopup ? nodes.claimPopup->getTag() : daily::Closed;
}

// ---- Building ---------------------------------------------------------------------------------------------

void DailyScreen::Build() {
    BuildTrack();
    BuildVideoCards();
    BuildClaimPopup();
}

void DailyScreen::BuildTrack() {
    daily::Nodes& n = nodes;
    n.mainPanel = Gen.GetSprite(&screen, 1.0f, "DR_MainPanel.png", Vec2(512.0f, 540.0f));
    for (int i = 0; i < daily::kDays; ++i) {
        Sprite* item = Gen.GetSprite(n.mainPanel, 1.0f, "DR_RewadItemD.png", Vec2(kDayX[i], kDayY));
        Label* label = Gen.createLabel(item, Format("Day %d", i + 1), meta::kFont, Vec2(60.0f, 140.0f), 30.0f,
                                       Color3B::white(), 1);
        label->enableOutline(kDayOutline, 2);
        Sprite* check = Gen.GetSprite(item, 1.0f, "DR_RewadItemC.png", Gen.GetCenter(item), 2);
        check->setVisible(false);
        n.dayItems[i] = item;
        n.dayLabels[i] = label;
        n.checkMarks[i] = check;
    }
    // Starts parked, which means "nothing to claim"; it is moved under a day only when the track
    // still has one.
    n.claimMarker = Gen.GetSprite(n.mainPanel, 1.0f, "DR_Claim.png", ParkPosition, 3);
    // Tested after the video buttons.
    screen.touches.Slot(Purchase::DailyRoute)
        .Slot(Purchase::ClaimMarkerGroup)
        .Ending()
        .When([this] { return PopupState() == daily::Closed; })
        .On({n.claimMarker}, [this] { OpenClaimPopup(); })
        .When([this] { return ClaimAvailable(); })
        .Live();

    claimDay = daily::ClampClaimDay(Storage::DailyClaim::GetDay());
    if (claimDay != daily::kTrackDone) {
        Sprite* item = n.dayItems[claimDay - 1];
        // The marker and the day items share the main panel as parent, so the item's position can
        // be used directly: 115 - 80 puts the marker at y = 35.
        n.claimMarker->setPosition(Vec2(item->getPositionX(), item->getPositionY() - kMarkerBelow));
        n.rays = Gen.GetSprite(item, 1.0f, "CMN_Daily_Rays.png", Gen.GetCenter(item), -1);
        n.rays->runAction(RepeatForever::create(RotateBy::create(3.0f, 360.0f)));
    }

    lastClaimDate = Storage::DailyClaim::GetDate();
    // The first day can be claimed without looking at the date. From the second day on, a claim
    // needs hasDayPassed since the last one; otherwise the marker is parked, which also makes
    // ClaimAvailable false.
    if (claimDay != 1) {
        if (!Purchase::hasDayPassed(lastClaimDate)) {
            Park(n.claimMarker);
            // The rays exist only when there was a day left to claim, hence the null test.
            if (n.rays) n.rays->setVisible(false);
        }
        // Days before the one to claim are shown as taken: with claimDay 3, days 1 and 2, at
        // indexes 0 and 1.
        for (int day = 1; day < claimDay; ++day) {
            n.dayItems[day - 1]->setTexture("DR_RewadItemO.png");
            n.dayLabels[day - 1]->enableOutline(kClaimedOutline, 2);
            n.checkMarks[day - 1]->setVisible(true);
        }
    }
}

void DailyScreen::BuildVideoCards() {
    daily::Nodes& n = nodes;
    RandomGenerator& random = RandomGenerator::getInstance();
    // One group serves the three video buttons, and it reacts only while the claim popup is
    // closed, so the cards behind an open popup stay quiet.
    taps::Group& videoTaps =
        screen.touches.Slot(Purchase::DailyRoute).Slot(Purchase::VideoGroup).Ending().When([this] {
            return PopupState() == daily::Closed;
        });
    for (int k = 1; k <= 3; ++k) {
        Sprite* card = Gen.GetSprite(&screen, 1.0f, Format("DR_RewardI%d.png", k),
                                     Vec2(kVideoCardX[k - 1], kVideoCardY));
        Sprite* button = Gen.GetSprite(card, 1.0f, "DR_FreeBtn.png", Vec2(132.0f, 0.0f), 2);
        Sprite* icon = Gen.GetSprite(button, 1.0f, "DR_FreeAdIcon.png", Vec2(40.0f, 45.0f), 1);
        n.videoCards[k - 1] = card;
        n.videoButtons[k - 1] = button;
        videoTaps.On({button}, [this, k] { TapVideoCard(k); }).Live();

        // Drawn once per card, so a card keeps its rhythm while the three differ. The first wait
        // is 1 to 2 s, the last 0.5 to 1 s and the wiggle between them 1.2 s, giving loops of 2.7
        // to 4.2 s.
        const float u1 = random.randomFloat(0.0f, 1.0f);
        const float u2 = random.randomFloat(0.0f, 1.0f);
        icon->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(1.0f + u1), ScaleTo::create(0.2f, 1.2f), RotateTo::create(0.1f, -5.0f),
            RotateTo::create(0.2f, 5.0f), RotateTo::create(0.1f, 0.0f), RotateTo::create(0.1f, -5.0f),
            RotateTo::create(0.2f, 5.0f), RotateTo::create(0.1f, 0.0f), ScaleTo::create(0.2f, 1.0f),
            DelayTime::create(0.5f + 0.5f * u2))));

        if (k == 1) {
            Sprite* fire = Gen.GetSprite(card, 1.0f, "CMN_DR_FireAnim1.png", Vec2(146.0f, 168.0f), 1);
            std::vector<std::string> frames;
            // 18 frames of 0.03 s make a flame loop of 0.54 s.
            for (int f = 1; f <= 18; ++f) frames.push_back(Format("CMN_DR_FireAnim%d.png", f));
            fire->runAction(
                RepeatForever::create(Animate::create(Animation::create(std::move(frames), 0.03f))));
        } else {
            for (const Star& star : kStars) {
                Sprite* s = Gen.GetSprite(card, 0.0f, "CMNShineStar.png", star.at, 1);
                s->runAction(RepeatForever::create(Sequence::create(
                    DelayTime::create(star.before), ScaleTo::create(0.5f, 0.8f), DelayTime::create(0.3f),
                    ScaleTo::create(0.25f, 0.0f), DelayTime::create(star.after))));
            }
        }
    }
}

void DailyScreen::BuildClaimPopup() {
    daily::Nodes& n = nodes;
    // The popup's nodes are built once and reused: OpenClaimPopup fades in the dim and the glows
    // and Claim fades them out again.
    n.claimDim = Gen.GetSprite(&screen, 1.0f, "BlackBg.png", kCentre, 1, 0);
    n.glows[0] = Gen.GetSprite(&screen, 1.0f, "CMN_Claim_Effect2.png", kCentre, 1, 0);
    n.glows[1] = Gen.GetSprite(&screen, 1.0f, "CMN_Claim_Effect3.png", kCentre, 1, 0);
    n.glows[1]->runAction(RepeatForever::create(RotateBy::create(3.6f, 360.0f)));

    n.claimPopup = Gen.GetSprite(&screen, 1.3f, "CMN_Claim_Pop1.png", kCentre, 1);
    n.claimPopup->setVisible(false);
    n.claimPopup->setTag(daily::Closed);
    n.amountLabel =
        Gen.createLabel(n.claimPopup, "05", meta::kFont, Vec2(136.0f, 60.0f), 54.0f, Color3B(253, 235, 1), 1);
    n.amountLabel->enableOutline(Color4B(135, 15, 0, 255), 3);

    // Both buttons start at scale 0 and grow only after the popup has landed; their taps also need
    // the Open state, so a tap during the opening does nothing.
    n.claimButton = Gen.GetSprite(&screen, 0.0f, "CMN_Claim_Btn1.png", Vec2(362.0f, 150.0f), 1);
    n.claimDoubleButton = Gen.GetSprite(&screen, 0.0f, "CMN_Claim_Btn2.png", Vec2(662.0f, 150.0f), 1);
    taps::Group& claimTaps =
        screen.touches.Slot(Purchase::DailyRoute).Slot(Purchase::ClaimGroup).Ending().When([this] {
            return PopupState() == daily::Open;
        });
    claimTaps.On({n.claimButton}, [this] { TapClaim(); }).Live();
    claimTaps.On({n.claimDoubleButton}, [this] { TapClaimDouble(); }).Live();
    Gen.GetSprite(n.claimDoubleButton, 1.0f, "CMN_Claim_BtnAd.png", Vec2(30.0f, 37.0f), 1);
}

// ---- Claims
// ------------------------------------------------------------------------------------------------

bool DailyScreen::ClaimAvailable() const {
    // The marker's position is part of the state: parked means that today's claim is taken or not
    // yet due. Code that moves the marker therefore also changes whether a claim can be made. The
    // day test covers the finished track, where claimDay is past kDays.
    return !claimBooked && claimDay <= daily::kDays && nodes.claimMarker != nullptr &&
           nodes.claimMarker->getPosition() != ParkPosition;
}

void DailyScreen::TapVideoCard(int card) {
    sfx::Play("BtnClick.mp3");
    // Locked before the request goes out and released when the press animation ends, so a quick
    // second tap cannot send another request.
    screen.touchLock = true;
    screen.SendRequest(Purchase::RequestKind::Video, 0, card);
    press::PressPulse(nodes.videoButtons[card - 1], [this] { screen.touchLock = false; });
}

// Takes the plain claim. The batch lives to the end of the method, so it spans both the tutorial
// flag and the booking that TakeClaim reaches through Claim.
void DailyScreen::TapClaim() {
    daily::Nodes& n = nodes;
    sfx::Play("BtnClick.mp3");
    n.claimPopup->setTag(daily::Claiming);
    // The tutorial's end is booked with the claim.
    Storage::Batch batch;
    // hintStage is left at 5 on purpose of the flow: Effect, called at the end of the claim, reads
    // it to bring up stage 6.
    if (screen.hintStage == 5) {
        Gen.ClearInstruction(&screen);
        Park(screen.spotlight);
        Storage::Hints::SetDone(savedkey::kHintDaily);
    }
    press::PressPulse(n.claimButton);
    TakeClaim(1);
}

// Only asks for the video; nothing is booked here. The claim follows in PayVideo when the video's
// result arrives. Until the press animation ends, the Claiming tag keeps both claim buttons from
// reacting.
void DailyScreen::TapClaimDouble() {
    daily::Nodes& n = nodes;
    sfx::Play("BtnClick.mp3");
    n.claimPopup->setTag(daily::Claiming);
    screen.SendRequest(Purchase::RequestKind::Video, 0, daily::kDoubledClaim);
    press::PressPulse(n.claimDoubleButton, [this] {
        // Back to the choice while the video runs, unless its result has booked the claim.
        if (!claimBooked) nodes.claimPopup->setTag(daily::Open);
    });
}

void DailyScreen::OpenClaimPopup() {
    daily::Nodes& n = nodes;
    sfx::Play("BtnClick.mp3");
    press::PressPulse(n.claimMarker);
    // Written at each opening, replacing the "05" the label was built with. It shows the plain
    // amount, before any doubling.
    n.amountLabel->setString(Format("%d", Purchase::GetItemValue(claimDay)));
    if (screen.hintStage == 4) {
        Gen.ClearInstruction(&screen);
        Park(screen.spotlight);
    }
    n.claimPopup->setTexture(daily::PopupImage(daily::DayKind(claimDay)));
    // Set before the animations start: leaving Closed at once shuts off the marker and the video
    // cards, while the claim buttons wait for Open.
    n.claimPopup->setTag(daily::Opening);
    for (Sprite* node : {n.claimDim, n.glows[0], n.glows[1]}) {
        node->stopAllActions();
        node->runAction(FadeIn::create(0.1f));
    }
    // The stopAllActions in the loop above has also ended this glow's endless turn, so it is
    // started again beside the fade.
    n.glows[1]->runAction(RepeatForever::create(RotateBy::create(3.6f, 360.0f)));

    n.claimPopup->stopAllActions();
    n.claimPopup->setScale(1.3f);
    n.claimPopup->setVisible(true);
    // The popup lands after 0.3 + 0.2 = 0.5 s, then the buttons grow for 0.3 s, so the choice
    // opens about 0.8 s after the tap.
    n.claimPopup->runAction(Sequence::create(
        EaseBackIn::create(ScaleTo::create(0.3f, 0.9f)), EaseBounceOut::create(ScaleTo::create(0.2f, 1.0f)),
        CallFunc::create([this] {
            sfx::Play("DailyCollect.mp3");
            for (Sprite* button : {nodes.claimButton, nodes.claimDoubleButton}) {
                // Claim hides the buttons, so a popup opened again has to show them before they
                // grow.
                button->setVisible(true);
                button->stopAllActions();
            }
            nodes.claimButton->runAction(ScaleTo::create(0.3f, 1.0f));
            nodes.claimDoubleButton->runAction(Sequence::create(
                ScaleTo::create(0.3f, 1.0f), CallFunc::create([this] {
                    // Only an opening still in progress may become Open; a state set in the
                    // meantime is kept.
                    if (PopupState() == daily::Opening) nodes.claimPopup->setTag(daily::Open);
                    if (screen.hintStage == 4)
                        meta::After(screen.actionRunner, 0.2f, [this] { ShowIndication(5); });
                })));
        })));
}

// The common way into a claim, with 1 from the claim button and 2 from the doubling video.
// Whichever comes second finds ClaimAvailable false and changes nothing, so the day is paid once.
void DailyScreen::TakeClaim(int multiplier) {
    if (!ClaimAvailable()) return;
    // A doubling video still pending can no longer pay: this claim is the day's one.
    screen.requests.DropVideo(daily::kDoubledClaim);
    daily::Nodes& n = nodes;
    n.claimPopup->setTag(daily::Claiming);
    // Parking makes ClaimAvailable false from here on, so this must stay below the test at the
    // top; Claim checks claimBooked and the day itself instead.
    Park(n.claimMarker);
    n.checkMarks[claimDay - 1]->setVisible(true);
    claimMultiplier = multiplier;
    Claim();
}

// Books the reward first and animates afterwards, so the saved progress does not depend on the
// animations finishing.
void DailyScreen::Claim() {
    if (claimBooked || !Valid(claimDay)) return;
    const int day = claimDay;
    const daily::Kind kind = daily::DayKind(day);
    // A multiplier of 1 or less counts as 1. An item value of 5 books 5 for a plain claim and 10
    // for a doubled one.
    const int amount = Purchase::GetItemValue(day) * (claimMultiplier > 1 ? claimMultiplier : 1);

    // The reward, the next day and today's date are booked together.
    claimBooked = true;
    lastClaimDate = WallClock::formatShortDate(WallClock::getInstance().localNow());
    // From here claimDay is the next day to claim, so the code below uses the local `day` for the
    // card just taken. Claiming day 7 of 7 leaves 8, which Valid and ClaimAvailable both refuse.
    claimDay = day + 1;
    {
        // The inner block ends the batch before the card and popup animations are started.
        Storage::Batch batch;
        Storage::DailyClaim::Set(claimDay, lastClaimDate);
        switch (kind) {
        case daily::Diamonds:
            Storage::AddDiamonds(amount);
            break;
        case daily::Coins:
            Storage::AddCoins(amount);
            break;
        case daily::NoBurn:
            Storage::SetBoostNoBurn(amount);
            break;
        }
    }

    daily::Nodes& n = nodes;
    n.dayItems[day - 1]->setTexture("DR_RewadItemO.png");
    n.dayLabels[day - 1]->enableOutline(kClaimedOutline, 2);

    for (Sprite* button : {n.claimButton, n.claimDoubleButton}) button->setVisible(false);
    // Popup and glows are gone after 0.5 + 0.3 = 0.8 s, and the dim after 0.7 + 0.1 = 0.8 s. Only
    // then does the tag return to Closed and let the marker and video taps through again.
    n.claimPopup->runAction(
        Sequence::create(DelayTime::create(0.5f), EaseBackIn::create(ScaleTo::create(0.3f, 0.0f))));
    for (Sprite* glow : n.glows)
        glow->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.3f)));
    n.claimDim->runAction(
        Sequence::create(DelayTime::create(0.7f), FadeOut::create(0.1f),
                         CallFunc::create([this] { nodes.claimPopup->setTag(daily::Closed); })));

    Effect(kind);
}

// Shows the reward and books nothing: Claim has already saved it.
void DailyScreen::Effect(int kind) {
    switch (kind) {
    case daily::Diamonds:
    case daily::Coins: {
        const bool coins = kind == daily::Coins;
        const Currency currency = coins ? Currency::Coins : Currency::Diamonds;
        // The empty last argument is the flight's `book`; passing a booking here would pay the
        // claim a second time.
        RunCurrencyFlight(&screen, screen.actionRunner, flights::DailyClaim(currency),
                          coins ? &screen.panels.coins : &screen.panels.diamonds, {});
        break;
    }
    case daily::NoBurn: {
        // Three icons start at 0, 0.08 and 0.16 s. Each rises 80 units in 0.8 s and then removes
        // itself, so no icon has to be kept in the nodes.
        std::vector<FiniteTimeActionPtr> steps;
        for (int i = 0; i < 3; ++i) {
            if (i > 0) steps.push_back(DelayTime::create(0.08f));
            steps.push_back(CallFunc::create([this] {
                sfx::Play("diamond_effect_3.mp3");
                Sprite* icon = Gen.GetSprite(&screen, 1.0f, "CMN_PlayPop_BoostI1.png", kCentre, 7);
                icon->runAction(
                    Sequence::create(MoveBy::create(0.8f, Vec2(0.0f, 80.0f)), RemoveSelf::create()));
            }));
        }
        screen.actionRunner->runAction(Sequence::createWithVector(std::move(steps)));
        sfx::Play("PurchaseGet.mp3");
        break;
    }
    default:
        break;
    }
    // One second is longer than the 0.8 s the popup needs to close, so the pointer to the close
    // button appears on a clear screen.
    if (screen.hintStage == 5) meta::After(screen.actionRunner, 1.0f, [this] { ShowIndication(6); });
}

// ---- Video results
// -----------------------------------------------------------------------------------------

deliveries::Grant DailyScreen::VideoGrant(int item) const {
    using Op = deliveries::Change::Op;
    // Describes a video's reward as a list of changes to saved keys without touching the screen or
    // its state. The amounts 1, 2 and 100 are repeated in PayVideo, so both places must change
    // together. An unknown item gives an empty grant.
    switch (item) {
    case daily::kVideoNoBurn:
        return {"1 no-burn booster (daily video)", {{Op::Add, savedkey::kBoostNoBurn, 1, {}}}};
    case daily::kVideoDiamonds:
        return {"2 diamonds (daily video)", {{Op::Add, savedkey::kDiamonds, 2, {}}}};
    case daily::kVideoCoins:
        return {"100 coins (daily video)", {{Op::Add, savedkey::kCoins, 100, {}}}};
    case daily::kDoubledClaim: {
        // The day's claim doubled, booked as ClaimReceived books it, as long as that day is still
        // the one to claim.
        if (!ClaimAvailable() || !Valid(claimDay)) return {};
        // The factor must stay equal to the multiplier PayVideo hands to TakeClaim, or the two
        // descriptions of the same claim differ. With claimDay 3 and an item value of 5, the grant
        // adds 10 and sets the claim day to 4.
        const int amount = Purchase::GetItemValue(claimDay) * 2;
        const daily::Kind kind = daily::DayKind(claimDay);
        // Any kind other than coins or no-burn falls through to the diamonds key.
        const char* key = kind == daily::Coins    ? savedkey::kCoins
                          : kind == daily::NoBurn ? savedkey::kBoostNoBurn
                                                  : savedkey::kDiamonds;
        return {Format("the doubled claim of day %d (%d ", claimDay, amount) + key + ")",
                {{Op::Require, savedkey::kClaimDay, Storage::DailyClaim::GetDay(), {}},
                 {Op::SetText, savedkey::kLastClaimDate, 0,
                  WallClock::formatShortDate(WallClock::getInstance().localNow())},
                 {Op::Set, savedkey::kClaimDay, claimDay + 1, {}},
                 {Op::Add, key, amount, {}}}};
    }
    default:
        return {};
    }
}

// Pays a finished video on the screen itself, with its sound and animation. The three card rewards
// are paid whatever the popup shows; the doubled claim depends on the popup's state.
void DailyScreen::PayVideo(int item) {
    switch (item) {
    case daily::kVideoNoBurn: {
        sfx::Play("PurchaseGet.mp3");
        Storage::SetBoostNoBurn(1);
        Sprite* icon = Gen.GetSprite(&screen, 1.0f, "CMN_PlayPop_BoostI1.png", Vec2(165.0f, 202.0f), 7);
        Label* plus =
            Gen.createLabel(icon, "+1", meta::kFont, Vec2(100.0f, icon->getContentSize().height / 2.0f),
                            38.0f, Color3B::white(), 6);
        plus->enableOutline(Color4B(0, 0, 0, 200));
        icon->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(165.0f, 260.0f)), RemoveSelf::create()));
        break;
    }
    case daily::kVideoDiamonds:
        // The booking runs as the flight starts, so the diamonds are saved before the first sprite
        // lands.
        RunCurrencyFlight(&screen, screen.actionRunner, flights::DailyVideoCard(Currency::Diamonds),
                          &screen.panels.diamonds, [] { Storage::AddDiamonds(2); });
        break;
    case daily::kVideoCoins:
        RunCurrencyFlight(&screen, screen.actionRunner, flights::DailyVideoCard(Currency::Coins),
                          &screen.panels.coins, [] { Storage::AddCoins(100); });
        break;
    case daily::kDoubledClaim:
        // Paid only while the day's claim is still open in the popup.
        if (PopupState() == daily::Open || PopupState() == daily::Claiming) TakeClaim(2);
        break;
    default:
        break;
    }
}

// ---- Tutorial
// ----------------------------------------------------------------------------------------------

void DailyScreen::StartTutorial() {
    daily::Nodes& n = nodes;
    for (Sprite* node : {screen.closeButton, n.claimButton, n.claimDoubleButton, n.claimMarker})
        node->setOpacity(kDimmed);
    // Stages 4, 5 and 6 point at the claim marker, the claim button and the close button. The
    // first is shown here, the later ones follow from OpenClaimPopup and Effect.
    meta::After(screen.actionRunner, 1.0f, [this] { ShowIndication(4); });
}

void DailyScreen::ShowIndication(int stage) {
    daily::Nodes& n = nodes;
    // With no claim to take, the tutorial goes straight to the close button: it never waits on a
    // marker that is not there.
    if (stage == 4 && !ClaimAvailable()) stage = 6;

    Sprite* target = nullptr;
    Vec2 at;
    switch (stage) {
    case 4:
        for (Sprite* node : {screen.closeButton, n.claimMarker}) node->setOpacity(kDimmed);
        for (Sprite* button : n.videoButtons) button->setOpacity(kDimmed);
        target = n.claimMarker;
        // The marker is a child of the main panel, so its position has to be converted into the
        // screen's space; the close button's position is used as it is.
        at = meta::PositionIn(n.claimMarker, &screen);
        break;
    case 5:
        for (Sprite* node : {n.claimButton, n.claimDoubleButton}) node->setOpacity(kDimmed);
        target = n.claimButton;
        // The claim button stands at (362, 150), so the spotlight sits 10 to the right of it and 5
        // lower.
        at = Vec2(372.0f, 145.0f);
        break;
    case 6:
        screen.closeButton->setOpacity(kDimmed);
        for (Sprite* button : n.videoButtons) button->setOpacity(kDimmed);
        target = screen.closeButton;
        at = screen.closeButton->getPosition();
        break;
    default:
        return;
    }
    meta::ShowSpotlight(&screen, screen.spotlight, at, target);
    // Stores the stage really shown: a call for 4 without a claim records 6, so the steps tied to
    // stages 4 and 5 do not run. An unknown stage has returned before this and leaves hintStage
    // alone.
    screen.hintStage = stage;
}
