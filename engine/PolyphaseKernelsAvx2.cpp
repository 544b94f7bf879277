// AVX2 build of the oversampler's fused passes; engine/CMakeLists.txt compiles this file alone with -mavx2.
#define ZESTBOX_POLYPHASE_KERNELS avx2
#define ZESTBOX_POLYPHASE_KERNELS_LABEL "avx2"
#include "engine/PolyphaseKernelsBody.inl"
