// SSE2 build of the shaping passes: runs on every x86-64 processor.
#define ZESTBOX_SHAPE_PASSES baseline
#define ZESTBOX_SHAPE_PASSES_LABEL "baseline"
#include "engine/ShapePassesBody.inl"
