#pragma once

#include "engine/Forward.h"
#include <functional>

// The input of a full-screen layer: a touch listener that claims and swallows every touch, so that
// nothing behind the layer answers, and a keyboard listener for the back key. `began` sees each
// touch first (its answer is the claim; empty: every touch is claimed and nothing reacts); `released`
// gets every released key (empty: keys do nothing). Both listeners are bound to `owner`.
void InstallSceneInput(engine::Node* owner, std::function<bool(engine::Touch&)> began,
                       std::function<void(int key)> released);
