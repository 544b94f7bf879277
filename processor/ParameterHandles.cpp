#include "processor/ParameterHandles.h"

#include <cmath>

namespace
{
std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* value = state.getRawParameterValue (id);
    jassert (value != nullptr);
    return value;
}

ZestboxAudioProcessor::ParameterHandles::Shaping shapingHandles (juce::AudioProcessorValueTreeState& state,
                                                                const juce::String& prefix)
{
    return { rawValue (state, prefix + "sauce"),     rawValue (state, prefix + "circuit"),
             rawValue (state, prefix + "amount"),    rawValue (state, prefix + "drive"),
             rawValue (state, prefix + "warmth"),    rawValue (state, prefix + "brightness"),
             rawValue (state, prefix + "thickness"), rawValue (state, prefix + "output") };
}

/** Choice values arrive as floats; halves round away from zero. */
int choiceIndex (const std::atomic<float>* value) noexcept
{
    return (int) std::lround (value->load (std::memory_order_relaxed));
}
} // namespace

sauce::SauceSettings ZestboxAudioProcessor::ParameterHandles::Shaping::read() const noexcept
{
    sauce::SauceSettings settings;
    settings.sauce = choiceIndex (sauce);
    settings.circuit = choiceIndex (circuit);
    settings.amount = amount->load (std::memory_order_relaxed);
    settings.drive = drive->load (std::memory_order_relaxed);
    settings.warmth = warmth->load (std::memory_order_relaxed);
    settings.brightness = brightness->load (std::memory_order_relaxed);
    settings.thickness = thickness->load (std::memory_order_relaxed);
    settings.output = output->load (std::memory_order_relaxed);
    return settings;
}

ZestboxAudioProcessor::ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& state)
    : single (shapingHandles (state, {})),
      bands { shapingHandles (state, bandId (0, "")), shapingHandles (state, bandId (1, "")),
              shapingHandles (state, bandId (2, "")) },
      mix (rawValue (state, kMix)),
      inputGain (rawValue (state, kInputGain)),
      bypass (rawValue (state, "bypass")),
      multiband (rawValue (state, "multiband")),
      xoverLo (rawValue (state, kXoverLo)),
      xoverHi (rawValue (state, kXoverHi))
{
}
