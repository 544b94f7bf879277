/*
 * Lets one parameterised test body cover the shaping builds, with levels printed by name in test
 * output.
 */
#pragma once

#include "engine/ShapePasses.h"

#include <gtest/gtest.h>

#include <ostream>

namespace sauce
{
// Sits in the enum's own namespace so that argument-dependent lookup finds it from inside
// GoogleTest.
inline std::ostream& operator<<(std::ostream& os, SimdLevel level)
{
    switch (level)
    {
        case SimdLevel::baseline: return os << "baseline";
        case SimdLevel::avx2: return os << "avx2";
        case SimdLevel::avx512: return os << "avx512";
    }
    return os << "unknown";
}
} // namespace sauce

/** Every build of the shaping passes; tests skip the ones this processor cannot run. */
inline auto allSimdLevels()
{
    return ::testing::Values(sauce::SimdLevel::baseline, sauce::SimdLevel::avx2, sauce::SimdLevel::avx512);
}

// GTEST_SKIP returns from the enclosing function, so use this directly in a test body, before the
// level is run.
#define SKIP_UNLESS_SUPPORTED(level)                                                                                   \
    if (!sauce::isSimdLevelSupported(level))                                                                           \
    GTEST_SKIP() << "this processor cannot run it"
