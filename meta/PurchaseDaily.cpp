// The daily reward's tables and the Purchase screen's own daily-reward calls (dates, the day's
// value, the claim); the screen itself is DailyScreen.
#include "meta/Purchase.h"

#include "engine/services/FileUtils.h"
#include "engine/services/WallClock.h"

#include <string>

using namespace engine;

namespace {

// Index 0 only fills the place before day 1, so a day indexes both tables directly: day 4 gives
// kValues[4] = 50 and kKinds[4] = Coins, so 50 coins. The two tables must keep the same order.
constexpr int kValues[daily::kDays + 1] = {0, 2, 30, 5, 50, 7, 100, 1};
constexpr daily::Kind kKinds[daily::kDays + 1] = {daily::Diamonds, daily::Diamonds, daily::Coins,
                                                  daily::Diamonds, daily::Coins,    daily::Diamonds,
                                                  daily::Coins,    daily::NoBurn};

bool Valid(int day) {
    return day >= 1 && day <= daily::kDays;
}

} // namespace

// ---- Tables ---------------------------------------------------------------------------------------------

namespace daily {

int DayValue(int day) {
    return Valid(day) ? kValues[day] : 0;
}

Kind DayKind(int day) {
    return Valid(day) ? kKinds[day] : Diamonds;
}

const char* PopupImage(Kind kind) {
    switch (kind) {
    case Coins:
        return "CMN_Claim_Pop2.png";
    case NoBurn:
        return "CMN_Claim_Pop3.png";
    // Diamonds and any value outside the enum share the first image, so the result is never null.
    default:
        return "CMN_Claim_Pop1.png";
    }
}

// 8 has to pass unchanged, as it marks the finished track: 0 becomes 1, 12 becomes 8.
int ClampClaimDay(int stored) {
    return stored < 1 ? 1 : stored > kTrackDone ? kTrackDone : stored;
}

} // namespace daily

int Purchase::GetItemValue(int day) {
    return daily::DayValue(day);
}

bool Purchase::hasDayPassed(const std::string& lastClaim) {
    const std::optional<LocalTime> last = WallClock::parseDate(lastClaim);
    if (!last) return true;
    const LocalTime today = WallClock::getInstance().localNow();
    // Packing year, month and day into one decimal number makes number order equal date order:
    // 2024-12-31 gives 20241231, less than 20250101 for the next day. A stored date equal to today
    // or later returns false.
    const int lastDate = last->year * 10000 + last->month * 100 + last->day;
    const int todayDate = today.year * 10000 + today.month * 100 + today.day;
    return todayDate > lastDate;
}

bool Purchase::updateLastLoginDate(const std::string& fileName) {
    // The name is checked before anything is written; both kinds of slash count as folders on
    // every platform.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string::npos)
        return false;
    const std::string today = WallClock::formatDate(WallClock::getInstance().localNow());
    return FileUtils::getInstance().writeStringToFile(today, fileName);
}

int Purchase::ClaimPopupState() const {
    return dailyScreen.PopupState();
}

void Purchase::ClaimReceived() {
    dailyScreen.Claim();
}

void Purchase::EffectClaim(int kind) {
    dailyScreen.Effect(kind);
}
