#pragma once

#include "engine/PolyphaseOversampler.h"

#include <vector>

/** The all-pass coefficients of the framework's maximum-quality polyphase IIR oversampler with
    numStages 2x stages, designed by the framework's own filter design, so that
    sauce::PolyphaseOversampler filters exactly as it does. */
std::vector<sauce::PolyphaseOversampler::StageCoefficients> designHalfBandStages (int numStages);
