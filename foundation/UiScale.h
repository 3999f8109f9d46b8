#pragma once

#include "engine/Forward.h"
#include "engine/services/Platform.h"

// Screens at least this many pixels wide use the second scale class.
inline constexpr int kWideScreenPixels = 1800;

// Start-up's choice of the UI scale from the target platform and the window width in pixels:
// phones and tablets (Android, iPhone) get the wide-screen layout (`iPhone5` = 1) with
// `SCALE_TYPE` 1 / `DeviceScale` 0.8 below 1800 pixels (width truncated) and 2 / 0.7 from there on;
// any other platform gets `iPhone5` = 0 and `DeviceScale` 0.8, leaving `SCALE_TYPE` alone.
void ChooseUiScale(engine::TargetPlatform platform, float frameWidthPixels);

// The rule every scene applies to its root layer when it is built: in the wide-screen layout the
// layer is scaled on x only by `DeviceScale` and the layout offsets `ChangeX` / `ChangeY` are 0;
// otherwise it is scaled uniformly by `DeviceScale` + `narrowExtra` (a screen drawn larger than
// the others there: the lucky spin) and both offsets are 100.
void ApplyUiScale(engine::Node* rootLayer, float narrowExtra = 0.0f);
