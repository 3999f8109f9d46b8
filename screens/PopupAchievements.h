#pragma once

#include "screens/PopupProtocol.h"

#include <array>
#include <string>

namespace engine {
class Button;
class ProgressTimer;
class ScrollView;
enum class TouchEventType;
} // namespace engine

namespace popup {

// One achievement row of the popup (index 0 is row 1).
struct AchievementRow {
    engine::Sprite* panel = nullptr;
    engine::Label* title = nullptr;
    engine::Sprite* progressGroup = nullptr; // holds the bar and its label
    engine::ProgressTimer* bar = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Sprite* rewardIcon = nullptr;
    engine::Label* rewardLabel = nullptr;
    engine::Button* claimButton = nullptr;
};

// The achievements popup: four rows of TRUCKNO in a scroll view, each with its counter against
// the target of its tier, a claim button that pays tier + 1 diamonds and raises the tier, and the
// one-time claiming tutorial.
class AchievementsPopup : public Popup {
public:
    static constexpr int kRows = 4;
    static constexpr int kTiers = 3;

    using Popup::Popup;
    void Build() override;
    void Show();
    // Refreshes the rows and the layer's anyAchievementClaimable.
    void Update();
    // Tutorial steps 5 and 6 (see PopupManager::ShowIndication).
    void ShowIndication(int step);
    // The claim buttons' handler: acts on the ended phase of a live claim button only.
    void ClaimButtonClicked(engine::Button* sender, engine::TouchEventType type);

    // The tables (see PopupManager::GetAchivementTarget and the rest).
    static std::string TierKey(int row);
    static int Tier(int row);
    static int Target(int row);
    static std::string Title(int row);

    engine::Sprite* close = nullptr;
    engine::ScrollView* list = nullptr;
    std::array<AchievementRow, kRows> rows{};
    // Runs the delayed steps of a claim; never stopped by the popups' own actions (set by the layer).
    engine::Node* runner = nullptr;
    int hintRow = 0;

private:
    void BuildList();
    void BuildRow(engine::Node* content, int index);
    void StartTutorial();
    void Claim(int row);
    void CloseAchievements();
    // 1..4 for a claim button of this popup, 0 for anything else.
    int RowOf(const engine::Button* button) const;

    std::array<bool, kRows> claimPending{};
};

} // namespace popup
