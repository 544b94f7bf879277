#pragma once

// Declares the C library's maths functions as having vector variants, so loops compiled with
// -fopenmp-simd -fno-math-errno -fno-trapping-math call glibc's vector maths library (libmvec)
// for several lanes at once. glibc declares these variants only under -ffast-math, which would
// also relax the rounding rules the shaping depends on; here nothing but the declarations change.
// Include this only in the per-instruction-set pass files, never together with <cmath>.

extern "C"
{
__attribute__((simd("notinbranch"))) double expm1(double) noexcept;
__attribute__((simd("notinbranch"))) double log1p(double) noexcept;
__attribute__((simd("notinbranch"))) double atan(double) noexcept;
__attribute__((simd("notinbranch"))) double tanh(double) noexcept;
}
