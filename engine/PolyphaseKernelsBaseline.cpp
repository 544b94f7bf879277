// Baseline (SSE2) build of the oversampler's fused passes, for every x86-64 processor.
#define ZESTBOX_POLYPHASE_KERNELS baseline
#define ZESTBOX_POLYPHASE_KERNELS_LABEL "baseline"
#include "engine/PolyphaseKernelsBody.inl"
