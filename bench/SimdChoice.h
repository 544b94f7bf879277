#pragma once

// Which instruction-set build of the shaping the benchmarks run: the best the processor has,
// unless --simd names one, so the cost of every build can be measured on one machine.

#include "engine/ShapePasses.h"

#include <string>

sauce::SimdLevel benchSimdLevel() noexcept;
bool isBenchSimdLevelForced() noexcept;

/** Takes "--simd LEVEL" or "--simd=LEVEL" out of the arguments, before the benchmark library
    sees them. Returns an empty string, or what is wrong with the level. */
std::string takeSimdOption (int& argc, char** argv);
