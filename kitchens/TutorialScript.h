#pragma once

#include "engine/core/Types.h"

#include <algorithm>
#include <span>

// The codes a kitchen tap passes through the tutorial gate (`KitchenBase::CanTouch`). Each kitchen
// numbers its own stations from 1 (its `Code` enum); these are the codes every kitchen shares.
namespace TouchCode {
enum Value : int {
    // In a tutorial step: the kitchen's no-step code. In the traits: no code at all.
    KitchenDefault = 0,
    // In a tutorial step: the awaited code stays what it is.
    Keep = -1,
    // The bread kitchen's code while no step waits for a tap.
    BreadIdle = 100,
    // The burger kitchen's in-level booster buttons.
    Cupcake = 101,
    AutoServe = 102,
    // The pause button; the noodle kitchen's booster buttons pass with it too.
    Pause = 1000,
    // The burger and noodle kitchens: no step waits (no tap matches it); also their "wait" steps.
    Wait = 1111,
};
} // namespace TouchCode

// Where a step's pointer goes.
enum class StepPointer {
    None,   // no pointer (a pointer already shown stays where it is)
    OnSpot, // on the spotlight
    At,     // at the step's `pointerAt`
};

// What a step's spotlight is placed on.
enum class StepAnchor {
    Fixed,           // `spot` in layer coordinates
    FirstCustomer,   // `spot` is an offset from the first customer (the origin without one)
    CupcakeButton,   // the cupcake booster button
    AutoServeButton, // the auto-serve booster button
};

// One step of a tutorial: what `ShowIndication(step)` puts on screen.
struct TutorialStep {
    int step = 0;
    int level = 0; // 0: every level of the script; otherwise only this level
    engine::Vec2 spot;
    StepPointer pointer = StepPointer::None;
    engine::Vec2 pointerAt;
    int side = 0; // the intro panel: 1 left, 2 right, 3 and 4 moved only (see KitchenBase::ShowStep)
    const char* text = "";
    int code = TouchCode::KitchenDefault; // the awaited tap
    StepAnchor anchor = StepAnchor::Fixed;
    float nextAfter = 0.0f; // above 0: the next step follows this long after, timed on the spotlight
};

// The steps a set of levels share, and the code whose tap ends tutorial mode on them (0: none).
struct TutorialScript {
    std::span<const int> levels;
    std::span<const TutorialStep> steps;
    int lastCode = 0;
};

// The first script holding `level`; null when none does.
inline const TutorialScript* FindScript(std::span<const TutorialScript> scripts, int level) {
    for (const TutorialScript& script : scripts) {
        if (std::find(script.levels.begin(), script.levels.end(), level) != script.levels.end())
            return &script;
    }
    return nullptr;
}

// The code whose tap ends tutorial mode on `level`: the last code of its script, 0 without one.
inline int LastCodeOf(std::span<const TutorialScript> scripts, int level) {
    const TutorialScript* script = FindScript(scripts, level);
    return script != nullptr ? script->lastCode : 0;
}

// The first row of a script for `step` on `level` (a row of level 0 serves every level); null for none.
inline const TutorialStep* FindStep(const TutorialScript& script, int step, int level) {
    for (const TutorialStep& row : script.steps) {
        if (row.step == step && (row.level == 0 || row.level == level)) return &row;
    }
    return nullptr;
}
