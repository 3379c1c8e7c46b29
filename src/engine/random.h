#pragma once
// A seeded source of random numbers with the platform's range rules. The draws are built on
// mt19937 by this class itself rather than the standard distributions, whose results differ
// between standard libraries, so that one seed gives the same sequence on every build.

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint32_t seed = 0);

    void Seed(std::uint32_t seed);

    // Uniform over min .. max-1; min == max gives min; reversed bounds are swapped.
    int Range(int min, int max);
    // Uniform over min .. max, both bounds included; reversed bounds are swapped.
    float Range(float min, float max);
    // Uniform over 0 .. 1, both included.
    float Value();

  private:
    // mt19937 yields 32 bits, held in a wider type on some platforms.
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

    std::mt19937 engine_;
};

}  // namespace engine
