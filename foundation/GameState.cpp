/*
 * Defines the game's plain globals from one macro list and builds from the same list a constant
 * table pairing a name with the global's address and initial value. Lookup by name walks that
 * table; an entry then reads or writes through its stored pointer, converting a written value to
 * the global's own type first. The table holds addresses, not copies, so code using a global
 * directly and code going through its entry see the same storage. A reset writes the initial
 * values back through the table, so a global without an entry would keep its old value.
 */
#include "foundation/GameState.h"

#include "foundation/Deliveries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

// One list of every scalar global with its type and initial value; the definitions and the
// by-name table below are both generated from it, so they cannot drift apart.
#define GALLEY_GAME_STATE(X)                                                                                 \
    X(int, MUSIC, 1)                                                                                         \
    X(int, SOUND, 1)                                                                                         \
    X(int, CSCENENO, 1)                                                                                      \
    X(int, PSCENENO, 1)                                                                                      \
    X(int, TRUCKNO, 1)                                                                                       \
    X(int, PURCHASE_TYPE, 1)                                                                                 \
    X(int, MULTIPLAYER_NO, 1)                                                                                \
    X(int, MULT_RANDOMC_NO, 1)                                                                               \
    X(int, LEVEL, 0)                                                                                         \
    X(bool, iPhone5, false)                                                                                  \
    X(float, DeviceScale, 0.0f)                                                                              \
    X(int, SCALE_TYPE, 0)                                                                                    \
    X(int, ChangeX, 0)                                                                                       \
    X(int, ChangeY, 0)                                                                                       \
    X(bool, IS_PAUSE, false)                                                                                 \
    X(bool, IS_HINT, false)                                                                                  \
    X(bool, IS_DoubleCoin, false)                                                                            \
    X(bool, IS_InstantCooking, false)                                                                        \
    X(bool, IS_NoBurn, false)                                                                                \
    X(std::atomic<bool>, IS_REWARD_COMPLTED, false)                                                          \
    X(std::atomic<bool>, IS_REWARD_CLOSED, false)                                                            \
    X(std::atomic<bool>, IS_ITEM_PURCHASED, false)                                                           \
    X(int, HINT_UPGRADE, 0)                                                                                  \
    X(bool, HINT_UPGRADE_SHOW, false)                                                                        \
    X(bool, HINT_SHOP_SHOW, false)                                                                           \
    X(bool, HINT_BOOSTER_SHOW, false)                                                                        \
    X(bool, HINT_DAILY_SHOW, false)                                                                          \
    X(bool, HINT_SPIN_SHOW, false)                                                                           \
    X(bool, HINT_ACHIVE_SHOW, false)                                                                         \
    X(bool, HINT_BOOSTERFOOD_SHOW, false)                                                                    \
    X(int, MULT_CUSTOMER_NO, 0)                                                                              \
    X(int, MULT_DISH_NO, 0)                                                                                  \
    X(int, C_Total_Order, 0)

// The initial values are constants, so the globals hold them before any dynamic initialiser in
// another source file runs. The `=` form also works for std::atomic<bool>, which cannot be copied,
// because since C++17 the object is built in place.
#define GALLEY_DEFINE_GLOBAL(T, name, init) T name = init;
GALLEY_GAME_STATE(GALLEY_DEFINE_GLOBAL)
#undef GALLEY_DEFINE_GLOBAL

int C_Food_Item[5] = {};

// Lock-free means that a store from a Java thread never waits for a lock held by the game thread.
static_assert(sizeof(std::atomic<bool>) == 1 && std::atomic<bool>::is_always_lock_free,
              "the Java-side flags must be lock-free single bytes");

namespace {

// Maps a global's storage type to the type its value has inside a GlobalValue. The variant has no
// atomic alternative, so an atomic flag's initial value is kept as a plain bool.
template <class T> struct ValueOf { using type = T; };
template <> struct ValueOf<std::atomic<bool>> { using type = bool; };

// MUSIC, for example, becomes the name "MUSIC", an int pointer and the int 1. The braces around
// init reject narrowing, so an initial value such as 1.5 for an int does not compile. The macro
// takes one scalar per entry, which is why the array's elements are written out by hand below;
// resizing the array means editing those lines too.
#define GALLEY_GLOBAL_ENTRY(T, name, init)                                                                   \
    GlobalEntry{#name, GlobalRef{&name}, GlobalValue{ValueOf<T>::type{init}}},

// clang-format off
constexpr GlobalEntry kGlobals[] = {
    GALLEY_GAME_STATE(GALLEY_GLOBAL_ENTRY)
    GlobalEntry{"C_Food_Item[0]", GlobalRef{&C_Food_Item[0]}, GlobalValue{0}},
    GlobalEntry{"C_Food_Item[1]", GlobalRef{&C_Food_Item[1]}, GlobalValue{0}},
    GlobalEntry{"C_Food_Item[2]", GlobalRef{&C_Food_Item[2]}, GlobalValue{0}},
    GlobalEntry{"C_Food_Item[3]", GlobalRef{&C_Food_Item[3]}, GlobalValue{0}},
    GlobalEntry{"C_Food_Item[4]", GlobalRef{&C_Food_Item[4]}, GlobalValue{0}},
};
// clang-format on

#undef GALLEY_GLOBAL_ENTRY
#undef GALLEY_GAME_STATE

// A NaN reads as 0 and values beyond the int range are clamped, so no input is undefined.
int ToInt(float v) {
    // This has to come before the clamp: comparisons with a NaN are false, so std::clamp would
    // return it unchanged, and converting it to int is undefined.
    if (std::isnan(v)) return 0;
    // The lowest int is a negative power of two, so the float holds it exactly.
    constexpr float lo = static_cast<float>(std::numeric_limits<int>::min());
    // The highest int itself would round up to 2147483648 as a float, one past the range. An input
    // of 3e9 therefore ends as 2147483520.
    constexpr float hi = 2147483520.0f; // the largest float below 2^31
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::clamp(v, lo, hi));
}

// T is the type of the global being written and V the type the variant holds at the moment, so
// mixed pairs work: an int 2 stored in a bool global reads as true, a float 2.7 in an int global
// as 2, and true in a float global as 1.0.
template <class T> T Convert(GlobalValue value) {
    return std::visit(
        [](auto v) -> T {
            using V = decltype(v);
            if constexpr (std::is_same_v<T, bool>) {
                // A NaN differs from 0, so without its own test it would count as true; here it is
                // false, in line with the 0 that ToInt gives.
                if constexpr (std::is_same_v<V, float>)
                    return !std::isnan(v) && v != 0.0f;
                else
                    return v != 0;
            } else if constexpr (std::is_same_v<T, int>) {
                if constexpr (std::is_same_v<V, float>)
                    return ToInt(v);
                else
                    return static_cast<int>(v);
            } else {
                // An int beyond 2^24 may be rounded here: 16777217 becomes 16777216. A NaN passes
                // into a float global unchanged.
                return static_cast<float>(v);
            }
        },
        value);
}

} // namespace

GlobalValue GlobalEntry::Get() const {
    return std::visit(
        [](auto* target) -> GlobalValue {
            // Loading the atomic yields a plain bool, so the caller gets the bool alternative and
            // need not know that the flag is shared between threads.
            if constexpr (std::is_same_v<decltype(target), std::atomic<bool>*>)
                return target->load();
            else
                return *target;
        },
        ref);
}

// Const because it changes the global pointed to, not the entry; this is what lets entries of the
// constant table be written through.
void GlobalEntry::Set(GlobalValue value) const {
    std::visit(
        [value](auto* target) {
            if constexpr (std::is_same_v<decltype(target), std::atomic<bool>*>) {
                // The type is spelled out because stripping the pointer would give
                // std::atomic<bool>, which is not a type Convert produces.
                target->store(Convert<bool>(value));
            } else {
                *target = Convert<std::remove_pointer_t<decltype(target)>>(value);
            }
        },
        ref);
}

// The span views the static table, so it stays valid for the whole run and nothing is copied.
std::span<const GlobalEntry> GameStateGlobals() {
    return kGlobals;
}

// The match is exact, including case and index: "C_Food_Item[0]" is found, while "C_Food_Item"
// alone gives null. The returned pointer refers to the static table and must not be freed.
const GlobalEntry* FindGameStateGlobal(std::string_view name) {
    for (const GlobalEntry& entry : kGlobals) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Set leaves entry.initial untouched, so the reset can be repeated. Afterwards LEVEL is 0 and
// TRUCKNO is 1, for example.
void ResetGameState() {
    deliveries::Reset();
    for (const GlobalEntry& entry : kGlobals) entry.Set(entry.initial);
}
