#pragma once

// The stateless helpers every kitchen's stations use: sounds, making times and station counts, the
// hit test, the first station in a state, and the small effects (press pulse, wobble, a sign shown
// briefly, a copy flying into the dustbin). The skeleton derives from it so a kitchen calls them
// unqualified.
#include "engine/Forward.h"
#include "engine/core/Types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

// Seconds a station takes at appliance level 0..3.
inline constexpr float MakingTimeTable[4] = {5.0f, 4.0f, 3.0f, 2.0f};
// Seconds a ready item waits before it burns.
inline constexpr float kBurnSeconds = 15.0f;

struct KitchenTools {
    // The press pulse from the node's own scale: down to `down` of it and elastic back, then `then`.
    static void PulseFromScale(engine::Node* node, float down, std::function<void()> then = {});
    // A station nobody takes from wobbles: the press pulse down to `down`, back to `back` over 0.5 s.
    static void Wobble(engine::Node* node, float down, float back);
    // Food landing in a container squashes: scale to (`x`, `y`) over 0.1 s, elastic back to `back`
    // over 0.2 s.
    static void Squash(engine::Node* node, float x, float y, float back);
    static void ShowBriefly(engine::Node* node, float seconds);
    // The copy jumps to the dustbin point; 0.05 s after landing `landed` runs and the copy goes.
    static void FlyToDustbin(engine::Node* copy, engine::Vec2 target, float duration, float height,
                             float endScale, std::function<void()> landed);
    static void PlaySound(const std::string& file);
    static int PlaySoundHandle(const std::string& file, bool loop = false);
    static void StopSound(int handle);
    // Making time of an appliance level under the boosters and tutorial mode.
    static float MakingTime(int applianceLevel);
    // The making time of the kitchen's appliance 1..5 at its saved upgrade level.
    static float ApplianceMakingTime(int appliance);
    // How many stations the kitchen's appliance 1..5 has: one more than its saved upgrade level, at
    // most `most`.
    static int StationCount(int appliance, int most = 3);
    static bool Hit(const engine::Node* node, const engine::Vec2& layerPoint);
    // The first of stations 1..count (a node, or a struct with its `node`) tagged `tag`; 0 for none.
    template <class Stations> static int FirstTagged(const Stations& stations, int count, int tag) {
        for (int i = 1; i <= count; ++i) {
            const auto& station = stations[static_cast<std::size_t>(i)];
            int stationTag = 0;
            if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(station)>>)
                stationTag = station->getTag();
            else
                stationTag = station.node->getTag();
            if (stationTag == tag) return i;
        }
        return 0;
    }
};
