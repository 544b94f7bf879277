#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

#include "engine/PolyphaseOversampler.h"
#include "engine/SampleDelay.h"
#include "engine/SauceCore.h"
#include "engine/ThreeBandCrossover.h"
#include "engine/WaveRing.h"
#include "processor/ParameterRamp.h"

struct GlobalValues;
struct ParameterHandles;

class ZestboxAudioProcessor : public juce::AudioProcessor
{
public:
    using WaveRing = ::WaveRing;

    ZestboxAudioProcessor();
    ~ZestboxAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    /** "Effect Bypass" is the host's bypass button, so hosts add no bypass of their own. */
    juce::AudioProcessorParameter* getBypassParameter() const override;
    /** A bypass switch the host keeps outside the parameters (an LV2 host's enable port): the
        effect is bypassed, with the same crossfade, while this or "Effect Bypass" is on.
        Lock-free; the audio thread may call it. */
    void setHostBypass (bool bypassed) noexcept;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static juce::String bandId (int band, const char* name);
    static juce::String presetName (int sauce, int preset);
    static juce::String circuitName (int sauce, int circuit);

    /** Writes one factory preset into the global parameters (empty prefix) or one band's ("band1_"). */
    void applyPresetWithPrefix (int sauce, int preset, const juce::String& prefix);
    /** Selects the sauce and writes its factory preset into the global parameters; returns every
        parameter written, in parameter order, with its value: what a preset file holds. */
    std::vector<std::pair<juce::RangedAudioParameter*, float>> writeFactoryPreset (int sauce, int preset);
    /** Copies the single-band sauce, circuit and six controls into all three bands. */
    void syncBandsFromSingle();
    /** Runs every path's shaping and oversampling with one instruction-set build, for benchmarks
        and checks; an unsupported level takes the baseline. A new processor uses the best the
        machine has. */
    void useSimdLevel (sauce::SimdLevel level) noexcept;

    static const char* const kMix;
    static const char* const kInputGain;
    static const char* const kOutput;
    static const char* const kXoverLo;
    static const char* const kXoverHi;

    static constexpr int kNumBands = 3;

    /** The shaping runs this many 2x oversampling stages deep (16x). */
    static constexpr int kOversamplingStages = 4;
    static constexpr int kOversamplingFactor = 1 << kOversamplingStages;

    /** The latency reported to the host, in samples at any rate: the delay that best lines the
        oversampled, shaped signal up with its input. Every dry signal is delayed by it too.
        Measured for the 16x design: the whole-sample delay nearest the oversampler's phase delay
        across the audio band. AlignmentTest.BlendsOfANearlyLinearSauceAreFlat checks that a
        blend of a nearly linear sauce with the input delayed by it stays flat within 1 dB
        (ZESTBOX_PRINT_RESPONSE=1 prints the response). */
    static constexpr int kLatencySamples = 6;
    static_assert (kOversamplingStages == 4,
                   "kLatencySamples was measured for four oversampling stages: measure it again for the new design");

    std::atomic<float> colourLevel { 0.0f };
    juce::AudioProcessorValueTreeState parameters;
    WaveRing inputRing;
    WaveRing outputRing;

    /** The rate exactly as the host passed it to the last preparation; read by the editor's
        timer on the message thread while preparation may run on another. */
    std::atomic<double> hostSampleRate { 44100.0 };

private:
    using Oversampler = sauce::PolyphaseOversampler;

    /** The per-sample values of one block's gains and blend shares. */
    struct BlockRamps
    {
        const float* inGain;
        const float* outGain;
        const float* mix;
        const float* amount; // single-band only: the bands have their own
    };

    /** Which of the two mode paths a block runs: one, or both while the mode crossfades. */
    struct RunningPaths
    {
        bool single, multiband;
    };

    void processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    void splitIntoBands (int numChannels, int numSamples) noexcept;
    void processSingleBand (float* const* channels, int numChannels, int numSamples, const BlockRamps& ramps);
    void processMultiband (float* const* output, int numChannels, int numSamples, const BlockRamps& ramps);
    void crossfadeModes (float* const* channels, int numChannels, int numSamples, const float* multibandShare) noexcept;
    void shapeOversampled (Oversampler& oversampler, sauce::SauceCore& core,
                           float* const* channels, int numChannels, int numSamples);
    void resetRamps (double sampleRate, int blockSize);
    void jumpIdleRamps (const GlobalValues& global, RunningPaths running);
    void restartReturningPaths (RunningPaths running) noexcept;
    void publishBypassed (int numSamples) noexcept;
    void startFromCurrentValues() noexcept;

    sauce::SauceCore singleCore;
    // The framework's polyphase IIR design of kOversamplingStages 2x stages, run by our vector oversampler.
    std::vector<Oversampler::StageCoefficients> oversamplerDesign;
    std::unique_ptr<Oversampler> singleOversampler;
    ThreeBandCrossover crossover;
    std::array<sauce::SauceCore, kNumBands> bandCores;
    std::array<std::unique_ptr<Oversampler>, kNumBands> bandOversamplers;
    std::array<juce::AudioBuffer<float>, kNumBands> bandBuffers;
    std::array<std::array<std::vector<float>, 2>, kNumBands> bandSignals;
    std::array<std::vector<float>, 2> dryCopies;
    std::vector<float> monoIn;
    std::vector<float> monoOut;

    // The input and each band's input, delayed by kLatencySamples to line up with the shaped
    // signals they are blended with; alignedDry is also what bypass outputs.
    std::array<SampleDelay, 2> dryDelays;
    std::array<std::vector<float>, 2> alignedDry;
    std::array<std::array<SampleDelay, 2>, kNumBands> bandDryDelays;
    std::array<std::array<std::vector<float>, 2>, kNumBands> alignedBandDry;
    // What the multiband mix blends against: the sum of the aligned band inputs (the input with
    // the crossover's phase). The single-band mix blends against alignedDry.
    std::array<std::vector<float>, 2> bandSumDry;
    // The multiband output while the mode crossfades, and the dry of the blended block.
    std::array<std::vector<float>, 2> multibandScratch;
    std::array<std::vector<float>, 2> crossfadedDry;

    ParameterRamp<float> inGainRamp, outGainRamp, mixRamp, amountRamp;
    std::array<ParameterRamp<double>, kNumBands> bandAmountRamps, bandGainRamps;
    ParameterRamp<float> bypassFade; // 0 processing, 1 bypassed
    ParameterRamp<float> modeFade;   // 0 single-band, 1 multiband
    // The paths that ran in the last processed block; a path coming back starts from rest.
    RunningPaths lastRunning { true, false };

    int preparedBlockSize = 0;
    // Set by preparation: the first block takes the values it finds without a glide.
    bool startsFromCurrentValues = false;
    std::unique_ptr<ParameterHandles> handles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZestboxAudioProcessor)
};
