/*
 * Maps a SimdLevel to a build of the passes by asking the processor at run time; outside x86-64
 * builds only the baseline is ever reported or returned.
 */
#include "engine/ShapePasses.h"

#include <initializer_list>

namespace sauce
{

bool isSimdLevelSupported(SimdLevel level) noexcept
{
#if defined(__x86_64__)
    // libgcc's checks include the operating system's support for the wider registers.
    __builtin_cpu_init();
    switch (level)
    {
        case SimdLevel::baseline: return true;
        case SimdLevel::avx2: return __builtin_cpu_supports("avx2");
        case SimdLevel::avx512: return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return level == SimdLevel::baseline;
#endif
}

SimdLevel bestSimdLevel() noexcept
{
    // Widest first, as the first supported level wins.
    for (SimdLevel level : { SimdLevel::avx512, SimdLevel::avx2 })
        if (isSimdLevelSupported(level))
            return level;
    return SimdLevel::baseline;
}

const ShapePasses& shapePasses(SimdLevel level) noexcept
{
#if defined(__x86_64__)
    // There is no step down to the next level: asking for avx512 on a processor with only avx2
    // gives the baseline, not avx2.
    if (isSimdLevelSupported(level))
    {
        if (level == SimdLevel::avx512)
            return passes::avx512;
        if (level == SimdLevel::avx2)
            return passes::avx2;
    }
#endif
    return passes::baseline;
}

} // namespace sauce
