// AVX-512 build of the oversampler's fused passes; engine/CMakeLists.txt compiles this file alone with
// AVX-512 F and VL, whose 32 registers hold every stage's filters.
#define ZESTBOX_POLYPHASE_KERNELS avx512
#define ZESTBOX_POLYPHASE_KERNELS_LABEL "avx512"
#include "engine/PolyphaseKernelsBody.inl"
