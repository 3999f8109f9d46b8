#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

#include <array>
#include <string>

// The daily reward: the second mode of the Purchase screen (PSCENENO 2). A track of seven days,
// one claim per calendar day in order, taken plain or doubled by a rewarded video, and three
// video cards that can be used any number of times.
//
// Saved keys of its own: "ClaimDay", the day that can be claimed next (1..7; 8 once the track is
// done; a value outside 1..8 reads as the nearest of them), and "LoginDayTime", the local date of
// the last claim written "%d-%d-%.2d" ("2024-3-05"). A new claim opens at the first local
// midnight after the last claim's date: calendar dates are compared, so daylight saving and 23-
// or 25-hour days do not move it.
//
// A claim is booked in saved progress (reward, next day and date in one flush) at the tap that
// takes it, or when the doubling video's result arrives; a video card when its result arrives.
// The flights and labels only animate what is saved, so closing the screen or a kill at any
// moment loses nothing and pays nothing twice. The doubled claim is paid at most once: a plain
// claim ends a pending doubling, and nothing is granted past day 7.
namespace daily {

inline constexpr int kDays = 7;
// "ClaimDay" once all seven are claimed.
inline constexpr int kTrackDone = 8;

// What a day's claim gives (Purchase::EffectClaim's kind).
enum Kind : int { Diamonds = 1, Coins = 2, NoBurn = 3 };

// Day 1..7: the amount and the kind (0 and Diamonds outside).
int DayValue(int day);
Kind DayKind(int day);
// The claim popup's image for a kind.
const char* PopupImage(Kind kind);

// "ClaimDay" as stored, read into 1..8.
int ClampClaimDay(int stored);

// The video card items (Purchase's pending card) and the doubled claim.
inline constexpr int kVideoNoBurn = 1;
inline constexpr int kVideoDiamonds = 2;
inline constexpr int kVideoCoins = 3;
inline constexpr int kDoubledClaim = 4;

// The claim popup's state (the tag of its panel).
enum PopupState : int { Closed = 0, Opening = 1, Open = 2, Claiming = 3 };

// The nodes of the daily-reward screen.
struct Nodes {
    engine::Sprite* mainPanel = nullptr;
    std::array<engine::Sprite*, kDays> dayItems{};
    std::array<engine::Label*, kDays> dayLabels{};
    std::array<engine::Sprite*, kDays> checkMarks{};
    engine::Sprite* claimMarker = nullptr;
    engine::Sprite* rays = nullptr; // null when the track is done
    std::array<engine::Sprite*, 3> videoCards{};
    std::array<engine::Sprite*, 3> videoButtons{};
    engine::Sprite* claimDim = nullptr;
    std::array<engine::Sprite*, 2> glows{};
    engine::Sprite* claimPopup = nullptr;
    engine::Label* amountLabel = nullptr;
    engine::Sprite* claimButton = nullptr;
    engine::Sprite* claimDoubleButton = nullptr;
};

} // namespace daily
