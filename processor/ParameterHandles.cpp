/*
 * Looks up the parameters' atomic values by identifier and keeps the pointers, so later reads need
 * no string work. The constructor fills one set of shaping handles for the global controls and one
 * for each band, then the remaining single values. ShapingHandles::read later copies one set into
 * plain settings.
 */
#include "processor/ParameterHandles.h"
#include "processor/ZestboxAudioProcessor.h"

#include <cmath>

namespace
{
// The identifier must exist in the parameter layout: the returned pointer is dereferenced later
// without a null check, and the assertion works in debug builds only.
std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* value = state.getRawParameterValue (id);
    jassert (value != nullptr);
    return value;
}

/** Choice values arrive as floats; halves round away from zero. */
int choiceIndex (const std::atomic<float>* value) noexcept
{
    return (int) std::lround (value->load (std::memory_order_relaxed));
}
} // namespace

// The order must match the field order in the struct. All eight fields have the same type, so the
// compiler would accept two swapped entries.
ShapingHandles ShapingHandles::find (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    return { rawValue (state, prefix + "sauce"),     rawValue (state, prefix + "circuit"),
             rawValue (state, prefix + "amount"),    rawValue (state, prefix + "drive"),
             rawValue (state, prefix + "warmth"),    rawValue (state, prefix + "brightness"),
             rawValue (state, prefix + "thickness"), rawValue (state, prefix + "output") };
}

// Takes a snapshot one atomic at a time; a change arriving midway may show in some fields and not
// in others.
sauce::SauceSettings ShapingHandles::read() const noexcept
{
    sauce::SauceSettings settings;
    settings.sauce = choiceIndex (sauceChoice);
    settings.circuit = choiceIndex (circuitChoice);
    settings.amount = amount->load (std::memory_order_relaxed);
    settings.drive = drive->load (std::memory_order_relaxed);
    settings.warmth = warmth->load (std::memory_order_relaxed);
    settings.brightness = brightness->load (std::memory_order_relaxed);
    settings.thickness = thickness->load (std::memory_order_relaxed);
    settings.output = output->load (std::memory_order_relaxed);
    return settings;
}

// An empty prefix gives the global identifiers, such as "drive". An empty name makes bandId return
// just the prefix, "band1_" for band 1, which find completes to "band1_drive".
ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& state)
    : single (ShapingHandles::find (state, {})),
      bands { ShapingHandles::find (state, ZestboxAudioProcessor::bandId (0, "")),
              ShapingHandles::find (state, ZestboxAudioProcessor::bandId (1, "")),
              ShapingHandles::find (state, ZestboxAudioProcessor::bandId (2, "")) },
      mix (rawValue (state, ZestboxAudioProcessor::kMix)),
      inputGain (rawValue (state, ZestboxAudioProcessor::kInputGain)),
      bypass (rawValue (state, "bypass")),
      multiband (rawValue (state, "multiband")),
      xoverLo (rawValue (state, ZestboxAudioProcessor::kXoverLo)),
      xoverHi (rawValue (state, ZestboxAudioProcessor::kXoverHi))
{
}
