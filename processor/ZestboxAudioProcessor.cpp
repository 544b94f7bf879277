/*
 * Builds the processor, answers the host's questions about its capabilities, and holds the
 * operations that touch all bands or paths at once. The constructor makes one oversampler for the
 * single-band path and one for each of the three bands. Members are built in the order the class
 * declares them, so the parameter tree exists before the handles made from it.
 */
#include "processor/ZestboxAudioProcessor.h"
#include "editor/ZestboxAudioProcessorEditor.h"
#include "processor/HalfBandDesign.h"
#include "processor/ParameterHandles.h"

namespace
{
std::unique_ptr<sauce::PolyphaseOversampler> makeOversampler()
{
    return std::make_unique<sauce::PolyphaseOversampler>();
}
} // namespace

ZestboxAudioProcessor::ZestboxAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "ZestboxParams", createParameterLayout()),
      oversamplerDesign (designHalfBandStages (kOversamplingStages)),
      singleOversampler (makeOversampler()),
      bandOversamplers { makeOversampler(), makeOversampler(), makeOversampler() },
      handles (std::make_unique<ParameterHandles> (parameters))
{
    // Constant at every rate and setting, so hosts that ask before preparing already see it.
    setLatencySamples (kLatencySamples);
}

// Defined here because the header only forward-declares ParameterHandles, and unique_ptr needs the
// complete type to delete it.
ZestboxAudioProcessor::~ZestboxAudioProcessor() = default;

const juce::String ZestboxAudioProcessor::getName() const { return "Zestbox"; }
void ZestboxAudioProcessor::releaseResources() {}
double ZestboxAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool ZestboxAudioProcessor::acceptsMidi() const { return false; }
bool ZestboxAudioProcessor::producesMidi() const { return false; }
bool ZestboxAudioProcessor::isMidiEffect() const { return false; }
bool ZestboxAudioProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* ZestboxAudioProcessor::createEditor()
{
    // The caller takes ownership of the editor.
    return new ZestboxAudioProcessorEditor (*this);
}

// Factory presets are not host programs: the host sees one unnamed program.
int ZestboxAudioProcessor::getNumPrograms() { return 1; }
int ZestboxAudioProcessor::getCurrentProgram() { return 0; }
void ZestboxAudioProcessor::setCurrentProgram (int) {}
const juce::String ZestboxAudioProcessor::getProgramName (int) { return {}; }
void ZestboxAudioProcessor::changeProgramName (int, const juce::String&) {}

bool ZestboxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Input and output must match: mono to mono and stereo to stereo pass, while mono to stereo or
    // a disabled output is refused.
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessorParameter* ZestboxAudioProcessor::getBypassParameter() const
{
    return parameters.getParameter ("bypass");
}

void ZestboxAudioProcessor::setHostBypass (bool bypassed) noexcept
{
    // Relaxed order is enough because the flag stands alone: no other data is published through
    // it.
    handles->hostBypass.store (bypassed, std::memory_order_relaxed);
}

void ZestboxAudioProcessor::syncBandsFromSingle()
{
    // Both lists are read with the same index, so they must keep the same length and order.
    static const char* const bases[] = { "sauce", "circuit", "amount", "drive", "warmth", "brightness", "thickness", "output" };
    static const char* const singles[] = { "sauce", "circuit", "amount", "drive", "warmth", "brightness", "thickness", "output" };

    // Three bands times eight names makes up to 24 host notifications. A pair with a missing
    // parameter is skipped.
    for (int band = 0; band < kNumBands; ++band)
    {
        for (size_t i = 0; i < std::size (bases); ++i)
        {
            auto* source = parameters.getParameter (singles[i]);
            auto* target = parameters.getParameter (bandId (band, bases[i]));
            // The normalised value is copied, so a band's control shows the same setting only
            // while its range equals that of its source.
            if (source != nullptr && target != nullptr)
                target->setValueNotifyingHost (source->getValue());
        }
    }
}

// Both mode paths are switched, whichever is in use, so a later mode change keeps the chosen
// level.
void ZestboxAudioProcessor::useSimdLevel (sauce::SimdLevel level) noexcept
{
    singleCore.useSimdLevel (level);
    singleOversampler->useSimdLevel (level);
    for (auto& core : bandCores)
        core.useSimdLevel (level);
    for (auto& oversampler : bandOversamplers)
        oversampler->useSimdLevel (level);
}

// The entry point JUCE's plug-in wrappers call to create an instance, which the caller then owns.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZestboxAudioProcessor();
}
