#include "engine/random.h"

#include <utility>

namespace engine {

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::Seed(std::uint32_t seed) {
    engine_.seed(seed);
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    // The span fits 32 bits even for the widest int range, whose difference overflows int.
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Drawing again below this threshold leaves a multiple of `span` outcomes, so every value in
    // the range is equally likely.
    const std::uint32_t threshold = static_cast<std::uint32_t>(0u - span) % span;
    std::uint32_t draw = Next();
    while (draw < threshold) draw = Next();
    return static_cast<int>(static_cast<std::int64_t>(min) + draw % span);
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    // Done in double so that neither the width of a huge range nor rounding of the product
    // carries the result past a bound.
    const double t = static_cast<double>(Value());
    const double result =
        static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    auto value = static_cast<float>(result);
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

float Random::Value() {
    // 24 bits fill a float's significand exactly, and dividing by 2^24 - 1 reaches both ends.
    constexpr float kTop = 16777215.0f;
    return static_cast<float>(Next() >> 8) / kTop;
}

}  // namespace engine
