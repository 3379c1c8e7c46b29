#pragma once
// What a fuzz target checks beyond "nothing crashed": a property that fails stops the run the way
// a crash does, so libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

#define HUNT_FUZZ_CHECK(condition, what)                                                     \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)
