#include "engine/PolyphaseKernels.h"

namespace sauce
{

const PolyphaseKernels& polyphaseKernels(SimdLevel level) noexcept
{
#if defined(__x86_64__)
    // The AVX-512 build also uses the 128-bit forms of the AVX-512 instructions (VL), which
    // every AVX-512 processor but the oldest accelerator cards has.
    if (! isSimdLevelSupported(level))
        return kernels::baseline;
    if (level == SimdLevel::avx512 && __builtin_cpu_supports("avx512vl"))
        return kernels::avx512;
    if (level != SimdLevel::baseline && isSimdLevelSupported(SimdLevel::avx2))
        return kernels::avx2;
#else
    (void) level;
#endif
    return kernels::baseline;
}

} // namespace sauce
