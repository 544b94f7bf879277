// The dry signal lines up with the oversampled, shaped signal: blends do not comb-filter, bypass
// and mix 0 give the input delayed by exactly the reported latency, and switching bypass or
// jumping a gain does not click.
#include "support/AudioFixture.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdlib>
#include <iostream>
#include <random>

namespace
{
// Serves both as the latency the processor has to report and as the delay given to the reference
// signals, so what the host is told and what is heard are held to the same number.
constexpr int kLatency = ZestboxAudioProcessor::kLatencySamples;

// Called after the parameters are set: the processor then starts at those values instead of fading
// towards them, which comparisons from sample 0 rely on.
void prepareFor (AudioFixture& fixture, double rate = kTestSampleRate)
{
    fixture.processor.prepareToPlay (rate, kTestBlockSize);
}

// Uniform noise between -peak and peak. The channels are drawn one after the other, so they
// differ, and the fixed default seed repeats the same samples in each run.
juce::AudioBuffer<float> noise (int numSamples, float peak, unsigned seed = 3)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-peak, peak);
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, uniform (random));
    return buffer;
}

// Copies the range, so that a comparison can leave out a fade. start + length must not pass the
// end of the buffer.
juce::AudioBuffer<float> slice (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    juce::AudioBuffer<float> part (buffer.getNumChannels(), length);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        part.copyFrom (c, 0, buffer, c, start, length);
    return part;
}

/** Magnitude of the transfer function from channel 0 of input to output (Welch estimate,
    Hann-windowed frames), in dB per FFT bin. */
std::vector<double> magnitudeResponseDb (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
{
    // Frames of 4096 samples overlap by half: 65536 samples of input give (65536 - 4096) / 2048 +
    // 1 = 31 frames to average. A tail shorter than a frame is left out.
    constexpr int order = 12, size = 1 << order, hop = size / 2;
    juce::dsp::FFT fft (order);
    std::vector<std::complex<double>> cross (size / 2 + 1);
    std::vector<double> power (size / 2 + 1);
    // The real-only transform works in place and needs room for twice the FFT size: the frame goes
    // into the first half, and the spectrum comes back as interleaved real and imaginary parts.
    std::vector<float> x (2 * size), y (2 * size);
    for (int start = 0; start + size <= input.getNumSamples(); start += hop)
    {
        std::fill (x.begin(), x.end(), 0.0f);
        std::fill (y.begin(), y.end(), 0.0f);
        for (int i = 0; i < size; ++i)
        {
            const auto w = (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size));
            x[(size_t) i] = w * input.getSample (0, start + i);
            y[(size_t) i] = w * output.getSample (0, start + i);
        }
        fft.performRealOnlyForwardTransform (x.data());
        fft.performRealOnlyForwardTransform (y.data());
        for (int k = 0; k <= size / 2; ++k)
        {
            const std::complex<double> X (x[(size_t) (2 * k)], x[(size_t) (2 * k + 1)]);
            const std::complex<double> Y (y[(size_t) (2 * k)], y[(size_t) (2 * k + 1)]);
            // Summing Y times the conjugate of X keeps the phase, so output that is not tied to
            // the input averages towards zero. The window is the same for both signals and drops
            // out of the ratio.
            cross[(size_t) k] += Y * std::conj (X);
            power[(size_t) k] += std::norm (X);
        }
    }
    std::vector<double> db (cross.size());
    // A bin without input power would divide by zero, so the input has to cover the whole
    // spectrum, as noise does.
    for (size_t k = 0; k < db.size(); ++k)
        db[k] = 20.0 * std::log10 (std::abs (cross[k]) / power[k]);
    return db;
}

/** Largest sample-to-sample step of channel 0 within [start, end). */
float largestStep (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    float step = 0.0f;
    // Each step looks back one sample, hence 1 as the earliest index. The step from start - 1 into
    // start is counted.
    for (int i = std::max (1, start); i < end; ++i)
        step = std::max (step, std::abs (buffer.getSample (0, i) - buffer.getSample (0, i - 1)));
    return step;
}

// prefix is empty for the global controls, or of the form "band1_" for those of one band. The test
// adds a very quiet input, so that a linear transfer function describes the shaped signal well.
void makeNearlyLinear (ZestboxAudioProcessor& processor, const juce::String& prefix)
{
    for (const char* control : { "drive", "warmth", "brightness", "thickness" })
        setRealValue (processor, prefix + control, 0.0f);
}
} // namespace

TEST (AlignmentTest, BypassAndMixZeroGiveTheInputDelayedByTheLatency)
{
    struct Case
    {
        const char* what;
        double rate;
        bool multiband;
        bool bypassFromStart; // otherwise switched on while running
        float mix;
    };
    const Case cases[] = {
        { "bypassed from the start, 44.1 kHz", 44100.0, false, true, 75.0f },
        { "bypassed from the start, multiband, 48 kHz", 48000.0, true, true, 75.0f },
        { "bypass switched on, 48 kHz", 48000.0, false, false, 75.0f },
        { "bypass switched on, multiband, 96 kHz", 96000.0, true, false, 75.0f },
        { "mix 0, 44.1 kHz", 44100.0, false, false, 0.0f },
        { "mix 0, 96 kHz", 96000.0, false, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioFixture fixture;
        auto& p = fixture.processor;
        setRealValue (p, "multiband", c.multiband ? 1.0f : 0.0f);
        setRealValue (p, "mix", c.mix);
        setRealValue (p, "bypass", c.bypassFromStart ? 1.0f : 0.0f);
        prepareFor (fixture, c.rate);
        EXPECT_EQ (p.getLatencySamples(), kLatency);

        const auto input = fixture.sine (8192, 330.0, 0.7f);
        auto output = input;
        const int switchAt = 2048;
        // These buffers refer to output's own memory, so processing them writes the result
        // straight into output. kTestBlockSize has to divide the remaining 8192 - 2048 = 6144
        // samples evenly, or the last block would reach past the end.
        juce::AudioBuffer<float> first (output.getArrayOfWritePointers(), 2, 0, switchAt);
        fixture.process (first);
        // The mix 0 cases are never bypassed: they have to reach the same bit-exact result through
        // the ordinary path.
        if (c.mix > 0.0f && ! c.bypassFromStart)
            setRealValue (p, "bypass", 1.0f);
        for (int start = switchAt; start < output.getNumSamples(); start += kTestBlockSize)
        {
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, kTestBlockSize);
            fixture.process (block);
        }

        // From where any fade has ended, the output is the delayed input, bit for bit.
        const int from = c.bypassFromStart || c.mix == 0.0f ? 0 : switchAt + (int) (0.02 * c.rate);
        // For a switch at 96 kHz, from is 2048 + 1920 = 3968, which leaves 4224 samples to
        // compare.
        const auto expected = delayedBy (input, kLatency);
        const int length = output.getNumSamples() - from;
        EXPECT_EQ (maxDifference (slice (expected, from, length), slice (output, from, length)), 0.0f);
        EXPECT_EQ (p.getLatencySamples(), kLatency);
    }
}

TEST (AlignmentTest, BlendsOfANearlyLinearSauceAreFlat)
{
    struct Case
    {
        const char* what;
        bool multiband;
        float mix, amount;
    };
    // The first two cases reach an equal share of dry and shaped in two ways, by the mix and by
    // the amount. Equal shares show a misalignment most: one sample of offset gives a gain of cos
    // (60 degrees) = 0.5, or -6 dB, at a third of the sample rate, far beyond the 1 dB allowed.
    const Case cases[] = {
        { "mix 50, amount 100", false, 50.0f, 100.0f },
        { "mix 100, amount 50", false, 100.0f, 50.0f },
        { "multiband, mix 50, bands alike", true, 50.0f, 100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioFixture fixture;
        auto& p = fixture.processor;
        setRealValue (p, "multiband", c.multiband ? 1.0f : 0.0f);
        setRealValue (p, "mix", c.mix);
        setRealValue (p, "amount", c.amount);
        makeNearlyLinear (p, "");
        for (int band = 0; band < 3; ++band)
        {
            setRealValue (p, ZestboxAudioProcessor::bandId (band, "sauce"), 0.0f);
            setRealValue (p, ZestboxAudioProcessor::bandId (band, "circuit"), 0.0f);
            setRealValue (p, ZestboxAudioProcessor::bandId (band, "amount"), c.amount);
            makeNearlyLinear (p, "band" + juce::String (band) + "_");
        }
        prepareFor (fixture);

        const auto input = noise (1 << 16, 0.01f);
        const auto output = fixture.processInBlocks (input, kTestBlockSize);
        const auto db = magnitudeResponseDb (input, output);

        const double binHz = kTestSampleRate / 4096.0;
        double lowest = 1.0e9, highest = -1.0e9;
        for (int k = (int) std::ceil (40.0 / binHz); k <= (int) (kTestSampleRate / 3.0 / binHz); ++k)
        {
            lowest = std::min (lowest, db[(size_t) k]);
            highest = std::max (highest, db[(size_t) k]);
        }
        EXPECT_LT (highest - lowest, 1.0) << "from " << lowest << " dB to " << highest << " dB";
        if (std::getenv ("ZESTBOX_PRINT_RESPONSE") != nullptr)
            for (double hz : { 40.0, 100.0, 300.0, 1000.0, 3000.0, 6000.0, 10000.0, 13000.0, 16000.0 })
                std::cout << c.what << " " << hz << " Hz: " << db[(size_t) std::lround (hz / binHz)] << " dB\n";
        if (std::getenv ("ZESTBOX_PRINT_RESPONSE") != nullptr)
            std::cout << c.what << " ripple " << highest - lowest << " dB\n";
    }
}

TEST (AlignmentTest, BlendIsTheShareOfShapedPlusTheRestOfTheDelayedInput)
{
    const auto render = [] (float mix, float amount)
    {
        AudioFixture fixture;
        setRealValue (fixture.processor, "mix", mix);
        setRealValue (fixture.processor, "amount", amount);
        prepareFor (fixture);
        return fixture.processInBlocks (fixture.sine (4096, 220.0, 0.8f), kTestBlockSize);
    };
    const auto shaped = render (100.0f, 100.0f);
    // The shares multiply: mix 40 and amount 50 give 0.4 * 0.5 = 0.2 of the shaped signal, and the
    // other 0.8 is the delayed input. The tolerance leaves room for float rounding only.
    const auto blended = render (40.0f, 50.0f);

    AudioFixture source;
    const auto dry = delayedBy (source.sine (4096, 220.0, 0.8f), kLatency);
    auto expected = shaped;
    expected.applyGain (0.2f);
    for (int c = 0; c < 2; ++c)
        expected.addFrom (c, 0, dry, c, 0, dry.getNumSamples(), 0.8f);
    EXPECT_LT (maxDifference (expected, blended), 2.0e-6f);
}

TEST (AlignmentTest, BypassModeAndGainChangesDoNotClick)
{
    struct Case
    {
        const char* what;
        const char* id;
        float before, after;
        bool multiband;
        float mix = 75.0f;
        int switchAt = 4096; // off the block grid: the host splits a block at the change
    };
    const Case cases[] = {
        { "bypass on", "bypass", 0.0f, 1.0f, false },
        { "bypass off", "bypass", 1.0f, 0.0f, false },
        { "bypass on, multiband", "bypass", 0.0f, 1.0f, true },
        { "output up 12 dB", "output", 0.0f, 12.0f, false },
        { "output up 12 dB, multiband", "output", 0.0f, 12.0f, true },
        { "input down 12 dB", "input_gain", 0.0f, -12.0f, false },
        { "input down 12 dB, multiband", "input_gain", 0.0f, -12.0f, true },
        { "mix 100 to 0", "mix", 100.0f, 0.0f, false },
        { "band output up 12 dB", "band1_output", 0.0f, 12.0f, true },
        // Multiband switched on for the first time after preparation, and off after running.
        { "multiband on, mix 0", "multiband", 0.0f, 1.0f, false, 0.0f, 4000 },
        { "multiband on, mix 75", "multiband", 0.0f, 1.0f, false, 75.0f, 4000 },
        { "multiband off, mix 0", "multiband", 1.0f, 0.0f, true, 0.0f, 4000 },
        { "multiband off, mix 75", "multiband", 1.0f, 0.0f, true, 75.0f, 4000 },
    };
    constexpr int length = 12288;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioFixture fixture;
        auto& p = fixture.processor;
        setRealValue (p, "multiband", c.multiband ? 1.0f : 0.0f);
        setRealValue (p, "mix", c.mix);
        // Written last, so that rows whose id is mix or multiband replace the general value set
        // above: "mix 100 to 0" starts at 100, not at 75.
        setRealValue (p, c.id, c.before);
        prepareFor (fixture);

        auto output = fixture.sine (length, 220.0, 0.5f);
        for (int start = 0; start < length;)
        {
            // A block is cut short at switchAt so that the next one starts exactly there.
            // Otherwise start could step over switchAt, and the change below would not be made.
            const int end = start < c.switchAt ? std::min (start + kTestBlockSize, c.switchAt) : std::min (start + kTestBlockSize, length);
            if (start == c.switchAt)
                setRealValue (p, c.id, c.after);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, end - start);
            fixture.process (block);
            start = end;
        }

        // Steady stretches before and after give the signal's own largest step; the change
        // must not add a larger one.
        const int switchAt = c.switchAt;
        // The larger side counts because a gain change moves the level itself: 12 dB more output
        // makes the steps afterwards about 4 times as large as before. The first 1024 samples and
        // the 2048 after the change are left out as unsettled.
        const float steady = std::max (largestStep (output, 1024, switchAt), largestStep (output, switchAt + 2048, length));
        EXPECT_LE (largestStep (output, switchAt - 1, switchAt + 2048), steady * 1.02f);
    }
}

TEST (AlignmentTest, MultibandMixIsAStraightBlend)
{
    const auto render = [] (float mix)
    {
        AudioFixture fixture;
        setRealValue (fixture.processor, "multiband", 1.0f);
        setRealValue (fixture.processor, "mix", mix);
        prepareFor (fixture);
        return fixture.processInBlocks (fixture.sine (4096, 220.0, 0.8f), kTestBlockSize);
    };
    // The dry reference is rendered at mix 0, not made by delaying the input, because the
    // multiband dry signal has been through the crossover. With both ends rendered alike, mix 30
    // must be 0.7 of one plus 0.3 of the other.
    const auto dry = render (0.0f);
    const auto wet = render (100.0f);
    const auto blended = render (30.0f);

    auto expected = dry;
    expected.applyGain (0.7f);
    for (int c = 0; c < 2; ++c)
        expected.addFrom (c, 0, wet, c, 0, wet.getNumSamples(), 0.3f);
    EXPECT_LT (maxDifference (expected, blended), 2.0e-6f);
}
