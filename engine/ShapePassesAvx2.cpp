// AVX2 build of the shaping passes; engine/CMakeLists.txt compiles this file alone with -mavx2.
#define ZESTBOX_SHAPE_PASSES avx2
#define ZESTBOX_SHAPE_PASSES_LABEL "avx2"
#include "engine/ShapePassesBody.inl"
