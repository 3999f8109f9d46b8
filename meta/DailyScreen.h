#pragma once

#include "foundation/Deliveries.h"
#include "meta/PurchaseDaily.h"

#include <string>

class Purchase;

// The daily reward screen, Purchase's second mode: builds the seven-day track, the three video
// cards and the claim popup, takes their taps, books the day's claim and the video cards' rewards,
// and runs the daily tutorial (stages 4 to 6). It owns the claim's state and the screen's nodes;
// the Purchase screen it belongs to keeps what both modes share (the panels, the close button,
// the spotlight, the action runner, the touch table, the tutorial stage and the pending request).
class DailyScreen {
public:
    explicit DailyScreen(Purchase& screen) : screen(screen) {}

    // The track, the video cards and the claim popup, in that order, with their taps.
    void Build();
    void StartTutorial();
    void ShowIndication(int stage);
    // Books the claim of the current day (times the multiplier of the claim taken).
    void Claim();
    // The claim's flight or booster effect of a kind.
    void Effect(int kind);
    // What a video card's (or the doubled claim's) result grants, as saved changes, and its payment.
    deliveries::Grant VideoGrant(int item) const;
    void PayVideo(int item);

    int ClaimDay() const { return claimDay; }
    const std::string& LastClaimDate() const { return lastClaimDate; }
    int PopupState() const;
    const daily::Nodes& Nodes() const { return nodes; }

private:
    void BuildTrack();
    void BuildVideoCards();
    void BuildClaimPopup();
    bool ClaimAvailable() const;
    void TapVideoCard(int card);
    void OpenClaimPopup();
    void TapClaim();
    void TapClaimDouble();
    void TakeClaim(int multiplier);

    Purchase& screen;
    int claimDay = 1;
    std::string lastClaimDate;
    bool claimBooked = false;
    int claimMultiplier = 0;
    daily::Nodes nodes;
};
