// AVX-512 build of the shaping passes; engine/CMakeLists.txt compiles this file alone with -mavx512f.
#define ZESTBOX_SHAPE_PASSES avx512
#define ZESTBOX_SHAPE_PASSES_LABEL "avx512"
#include "engine/ShapePassesBody.inl"
