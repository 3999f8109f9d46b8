// The level map on stage: the counters, the lives clock and the free-diamonds payout.
#include "screens/LevelScreen.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/WallClock.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "screens/LevelScreenShared.h"
#include "screens/PopupManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using namespace engine;
using namespace levelmap;

namespace {

constexpr int kFreeDiamonds = PopupManager::kFreeDiamondsReward;
constexpr int kSecondsPerDay = 86400;
// A stored period start below this is a second of the local day (older saves).
constexpr std::int64_t kLegacyStartLimit = 2 * kSecondsPerDay;

} // namespace

void LevelScreen::onEnter() {
    coinsLabel->setString(Format("%d", Storage::GetTotalCoin()));
    diamondsLabel->setString(Format("%d", Storage::GetTotalDiamond()));
    CatchUpLives();
    if (HINT_UPGRADE == 2 && HINT_UPGRADE_SHOW) {
        // Back from the upgrade screen in the upgrade tutorial: now Play.
        ParkSpotlight();
        Gen.ClearInstruction(this);
        popupLayer->playPopupUpgradeButton->setOpacity(200);
        popupLayer->playPopupPlayButton->setOpacity(255);
        background->runAction(DelayedCall::create(0.0f, [this] { ShowIndication(2); }));
    }
}

// Turns a stored start into wall-clock seconds. Values from 172800 up, and negative ones, pass
// unchanged; the rest are seconds since local midnight. Stored 50000 means 13:53:20: at 15:00 that
// is today's, but at 10:00 it would lie ahead of now, so yesterday's is taken.
std::int64_t LevelScreen::PeriodStart(std::int64_t stored, std::int64_t now) {
    if (stored >= kLegacyStartLimit || stored < 0) return stored;
    // That reading of today's local clock (a day of 23 or 25 hours included), else yesterday's.
    LocalTime at = WallClock::toLocalTime(now);
    at.hour = at.minute = 0;
    // All the seconds go into this one field, so fromLocalTime has to carry them over into minutes
    // and hours.
    at.second = static_cast<int>(stored);
    std::int64_t start = WallClock::fromLocalTime(at);
    if (start > now) {
        // On the first of a month this gives day 0, which fromLocalTime has to read as the last
        // day of the month before.
        at.day -= 1;
        start = WallClock::fromLocalTime(at);
    }
    return start;
}

// The lives refilled and the clock's new state are booked together.
void LevelScreen::CatchUpLives() {
    Storage::Batch batch;
    clockMinutes = 30;
    clockSeconds = 0;
    int lives = Storage::GetTotalLife();
    livesLabel->setString(Format("%d", lives));
    if (lives >= kFullLives) {
        // Nothing to refill: no clock may stay running (not even one left from a pushed screen).
        if (Storage::LifeClock::IsRunning()) Storage::LifeClock::Stop();
        StopTimer();
        clockLabel->setString("FULL");
        return;
    }

    const std::int64_t now = WallClock::getInstance().now();
    std::int64_t start = now;
    if (Storage::LifeClock::IsRunning()) {
        start = std::min(PeriodStart(Storage::LifeClock::GetStart(), now), now);
        // Every whole period since the start gave a life.
        while (now - start >= kRefillSeconds && lives < kFullLives) {
            start += kRefillSeconds;
            ++lives;
            Storage::LifeClock::SetStart(static_cast<int>(start));
            Storage::SetLife(lives);
        }
        livesLabel->setString(Format("%d", lives));
        if (lives >= kFullLives) {
            LivesFull();
            return;
        }
    }
    Storage::LifeClock::Start(static_cast<int>(start));

    const std::int64_t remaining = kRefillSeconds - (now - start);
    clockMinutes = static_cast<int>((remaining / 60) % 60);
    clockSeconds = static_cast<int>(remaining % 60);
    // A full period shows 30:00.
    if (remaining == kRefillSeconds) clockMinutes = 30;
    ShowClock();
    StartTimer();
}

void LevelScreen::ShowClock() {
    const std::string text = Format("%.2d:%.2d", clockMinutes, clockSeconds);
    clockLabel->setString(text);
    if (popupLayer != nullptr && popupLayer->energyTimerLabel != nullptr)
        popupLayer->energyTimerLabel->setString(text);
}

void LevelScreen::StartTimer() {
    // onEnter can come again while the timer still runs; the check keeps it to one schedule.
    if (!isScheduled(kTimer)) schedule([this](float dt) { Timer(dt); }, 1.0f, kTimer);
}

void LevelScreen::StopTimer() {
    unschedule(kTimer);
}

void LevelScreen::LivesFull() {
    if (popupLayer != nullptr) {
        if (popupLayer->energyVideoButton != nullptr) popupLayer->energyVideoButton->setOpacity(200);
        if (popupLayer->energyRefillButton != nullptr) popupLayer->energyRefillButton->setOpacity(200);
    }
    livesLabel->setString(Format("%d", kFullLives));
    clockLabel->setString("FULL");
    StopTimer();
    Storage::LifeClock::Stop();
}

void LevelScreen::Timer(float) {
    const int lives = Storage::GetTotalLife();
    if (lives >= kFullLives) {
        // Filled elsewhere (the energy popup, or a catch-up): the clock stops here.
        livesLabel->setString(Format("%d", lives));
        clockLabel->setString("FULL");
        StopTimer();
        return;
    }
    if (clockSeconds > 0 || clockMinutes > 0) {
        if (clockSeconds > 0) {
            --clockSeconds;
        } else {
            --clockMinutes;
            clockSeconds = 59;
        }
        ShowClock();
        return;
    }

    // The countdown stood at 00:00: one life, booked with the clock's new start (or its end).
    Storage::Batch batch;
    const std::int64_t now = WallClock::getInstance().now();
    const std::int64_t start = PeriodStart(Storage::LifeClock::GetStart(), now) + kRefillSeconds;
    Storage::LifeClock::SetStart(static_cast<int>(start));
    Storage::SetLife(lives + 1);
    livesLabel->setString(Format("%d", lives + 1));
    if (lives + 1 >= kFullLives) {
        LivesFull();
        return;
    }
    clockMinutes = 30;
    clockSeconds = 0;
}

void LevelScreen::CheckForClose(float) {
    Sprite* energy = popupLayer->energyPopup;
    // Opacity 254 serves as a signal on the popup. Setting 255 consumes it, so the refresh below
    // runs once per signal.
    if (energy == nullptr || energy->getOpacity() != 254) return;
    energy->setOpacity(255);
    const int lives = Storage::GetTotalLife();
    livesLabel->setString(Format("%d", lives));
    if (lives >= kFullLives) {
        clockLabel->setString("FULL");
        StopTimer();
    }
}

void LevelScreen::update(float) {
    // Both flags are needed, and they stay set while another popup type is current.
    if (!IS_REWARD_CLOSED || !IS_REWARD_COMPLTED) return;
    if (popupLayer->popupType != PopupType::FreeDiamonds) return;
    PayFreeDiamonds();
}

void LevelScreen::PayFreeDiamonds() {
    IS_REWARD_CLOSED = false;
    IS_REWARD_COMPLTED = false;
    // Booked at once: a scene change during the flights below cannot lose the reward. What the
    // video's callback booked is settled in the same booking.
    {
        Storage::Batch batch;
        deliveries::Settle(std::exchange(popupLayer->videoTicket, 0));
        Storage::AddDiamonds(kFreeDiamonds);
    }

    Sprite* popup = popupLayer->freeDiamondsPopup;
    popup->setTag(PopupTagState::Busy);
    Sprite* dimmer = popupLayer->popupDimmer;
    dimmer->stopAllActions();
    dimmer->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
    popup->runAction(Sequence::create(
        CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
        EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this, popup] {
            popup->setTag(PopupTagState::Closed);
            popupLayer->popupType = PopupType::None;
            popupLayer->popupOpen = false;
            touchLock = true;

            SkeletonNode* source = sideButtons[FreeDiamonds];
            const Vec2 from = source != nullptr ? source->getPosition() : diamondsPanel->getPosition();
            const Vec2 to = diamondsPanel->getPosition();
            for (int i = 0; i < 3; ++i) {
                background->runAction(DelayedCall::create(0.08f * static_cast<float>(i), [this, from, to] {
                    sfx::Play("diamond_effect_3.mp3");
                    Sprite* diamond = Gen.GetSprite(this, 0.8f, "Cmn_EffectD.png", from, 7);
                    diamond->runAction(Sequence::create(MoveTo::create(0.8f, to), RemoveSelf::create()));
                }));
            }
            diamondsPanel->runAction(
                Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
                                     diamondsLabel->setString(Format("%d", Storage::GetTotalDiamond()));
                                     touchLock = false;
                                     sfx::Play("diamond_add.mp3");
                                 }),
                                 ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.2f, 1.0f)));
        })));
}
