#include "processor/HalfBandDesign.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
using Design = juce::dsp::FilterDesign<float>;

/** The first coefficient of every direct-path filter, then of every delayed-path filter after
    the first (which is the pure delay), as the framework's stage collects them. */
std::vector<float> allpassCoefficients (float transitionWidth, float stopbandDecibels)
{
    const auto structure = Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDecibels);
    std::vector<float> coefficients;
    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);
    return coefficients;
}
} // namespace

std::vector<sauce::PolyphaseOversampler::StageCoefficients> designHalfBandStages (int numStages)
{
    // The framework's maximum-quality settings: the first stage has half the transition width,
    // each later stage 10 dB less stopband attenuation.
    std::vector<sauce::PolyphaseOversampler::StageCoefficients> stages;
    for (int n = 0; n < numStages; ++n)
    {
        const float widthScale = n == 0 ? 0.5f : 1.0f;
        stages.push_back ({ allpassCoefficients (0.10f * widthScale, -90.0f + 10.0f * (float) n),
                            allpassCoefficients (0.12f * widthScale, -75.0f + 10.0f * (float) n) });
    }
    return stages;
}
