#pragma once

// The names of the shaping's instruction-set builds, as the tools take them (--simd) and print
// them.

#include "engine/ShapePasses.h"

#include <cstring>
#include <string>

namespace sauce
{

inline const char* simdLevelName(SimdLevel level) noexcept
{
    switch (level)
    {
        case SimdLevel::baseline: return "baseline";
        case SimdLevel::avx2: return "avx2";
        case SimdLevel::avx512: return "avx512";
    }
    return "";
}

/** Reads a level by name into level. Returns an empty string, or what is wrong: an unknown
    name, or a build this processor cannot run (the shaping would quietly fall back to the
    baseline, and a measurement or check would be of the wrong build). */
inline std::string chooseSimdLevel(const char* name, SimdLevel& level)
{
    for (SimdLevel candidate : { SimdLevel::baseline, SimdLevel::avx2, SimdLevel::avx512 })
    {
        if (std::strcmp(name, simdLevelName(candidate)) != 0)
            continue;
        if (!isSimdLevelSupported(candidate))
            return std::string("this processor cannot run the ") + name + " build of the shaping (the best it runs is "
                   + simdLevelName(bestSimdLevel()) + ")";
        level = candidate;
        return {};
    }
    return std::string("'") + name + "' is not a SIMD level: baseline, avx2 or avx512";
}

} // namespace sauce
