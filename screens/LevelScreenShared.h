#pragma once

#include "foundation/Readout.h"
#include "screens/PopupCommon.h"

// What the level map's source files share (LevelScreen*.cpp only).
namespace levelmap {

using popup::kFont;
using popup::kTextBrown;
using readout::Format;
inline constexpr float kSceneFade = 0.5f;

inline constexpr const char* kCheckPopClose = "LevelScreen::CheckPopClose";
inline constexpr const char* kCheckAchiveOpen = "LevelScreen::CheckAchiveOpen";
inline constexpr const char* kCheckForClose = "LevelScreen::CheckForClose";
inline constexpr const char* kTimer = "LevelScreen::Timer";

// Locked-truck popup states (panel tag).
enum LockedTag { LockedClosed = 0, LockedOpening = 1, LockedOpen = 2, LockedClosing = 3 };

} // namespace levelmap
