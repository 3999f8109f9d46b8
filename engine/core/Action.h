#pragma once

// Every timed action of the engine: the bases (ActionBase.h), the interval actions (moves, scales,
// turns, fades, paths, delays), the instant ones (callbacks, place, show, hide, remove), the
// composites (sequence, spawn, repeats) and the eases. Include this header to use them.
#include "engine/core/ActionBase.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
