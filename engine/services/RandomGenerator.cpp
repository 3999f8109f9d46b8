/*
 * Draws numbers from one seeded engine, unless a script has queued values for exactly the
 * requested range. Both draw methods order their bounds first, then look for a script, and only
 * then consume raw engine output. The script and count methods order bounds the same way, so a
 * range given backwards finds the same queue. Queues and engine state are independent: seeding
 * leaves scripts in place, and clearing scripts does not move the engine.
 */
#include "engine/services/RandomGenerator.h"

#include "engine/services/Log.h"
#include "engine/services/ServiceInstance.h"

#include <cmath>
#include <string>

namespace engine {

RandomGenerator& RandomGenerator::getInstance() {
    return ServiceInstance<RandomGenerator>::get([] { return new RandomGenerator(); });
}

void RandomGenerator::resetInstance() {
    // The previous object is destroyed, so a reference obtained from getInstance() must not be
    // used after this.
    ServiceInstance<RandomGenerator>::reset([] { return new RandomGenerator(); });
}

void RandomGenerator::seed(std::uint32_t value) {
    engine_.seed(value);
}

int RandomGenerator::randomInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    auto script = intScripts_.find({lo, hi});
    // A used-up queue stays in the map, so finding the range is not enough; an empty one falls
    // through to the engine.
    if (script != intScripts_.end() && !script->second.empty()) {
        int v = script->second.front();
        script->second.pop_front();
        return v;
    }
    // Number of values in the range, 1 .. 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    std::uint64_t offset;
    if (span == (std::uint64_t{1} << 32)) {
        offset = engine_();
    } else {
        // Reject the top partial block of raw values so that every value is equally likely.
        const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
        std::uint64_t raw;
        do {
            raw = engine_();
        } while (raw >= limit);
        offset = raw % span;
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(offset));
}

double RandomGenerator::randomReal(double lo, double hi) {
    // A NaN has no order and would break the map's key comparison, so it is handled before the
    // lookup. The other bound is returned and no draw is used.
    if (std::isnan(lo) || std::isnan(hi)) return std::isnan(lo) ? hi : lo;
    if (lo > hi) std::swap(lo, hi);
    auto script = realScripts_.find({lo, hi});
    if (script != realScripts_.end() && !script->second.empty()) {
        double v = script->second.front();
        script->second.pop_front();
        return v;
    }
    if (lo == hi) return lo;
    // 53 random bits from two draws: a uniform double in [0, 1).
    const std::uint32_t a = engine_() >> 5;
    const std::uint32_t b = engine_() >> 6;
    const double unit = (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
    double v = lo + unit * (hi - lo);
    if (v >= hi) v = std::nextafter(hi, lo); // rounding must not reach the open end
    if (v < lo) v = lo;
    return v;
}

void RandomGenerator::scriptInt(int lo, int hi, const std::vector<int>& values) {
    if (lo > hi) std::swap(lo, hi);
    // Values are appended, so repeated calls for one range queue up behind those still waiting.
    auto& queue = intScripts_[{lo, hi}];
    for (int v : values) {
        if (v < lo || v > hi) {
            Log::warning("random", "scripted value " + std::to_string(v) + " clamped into [" +
                                       std::to_string(lo) + ", " + std::to_string(hi) + "]");
            v = v < lo ? lo : hi;
        }
        queue.push_back(v);
    }
}

void RandomGenerator::scriptReal(double lo, double hi, const std::vector<double>& values) {
    if (std::isnan(lo) || std::isnan(hi)) {
        Log::warning("random", "cannot script a range with a NaN bound");
        return;
    }
    if (lo > hi) std::swap(lo, hi);
    // Bounds match by exact value. A script for the double 0.1 is not found by randomFloat with
    // 0.1f, which widens to a slightly different double.
    auto& queue = realScripts_[{lo, hi}];
    for (double v : values) {
        // With equal bounds the half-open range holds nothing, so each value becomes the bound
        // itself without a warning.
        if (lo == hi) {
            v = lo;
        } else if (!(v >= lo && v < hi)) {
            Log::warning("random", "scripted value " + std::to_string(v) + " clamped into [" +
                                       std::to_string(lo) + ", " + std::to_string(hi) + ")");
            // The upper bound is excluded, so 1.0 scripted for [0, 1) becomes the largest double
            // below 1. NaN becomes lo.
            v = v < lo || std::isnan(v) ? lo : std::nextafter(hi, lo);
        }
        queue.push_back(v);
    }
}

std::size_t RandomGenerator::scriptedIntsLeft(int lo, int hi) const {
    if (lo > hi) std::swap(lo, hi);
    auto it = intScripts_.find({lo, hi});
    return it == intScripts_.end() ? 0 : it->second.size();
}

std::size_t RandomGenerator::scriptedRealsLeft(double lo, double hi) const {
    if (std::isnan(lo) || std::isnan(hi)) return 0;
    if (lo > hi) std::swap(lo, hi);
    auto it = realScripts_.find({lo, hi});
    return it == realScripts_.end() ? 0 : it->second.size();
}

void RandomGenerator::clearScripts() {
    intScripts_.clear();
    realScripts_.clear();
}

} // namespace engine
