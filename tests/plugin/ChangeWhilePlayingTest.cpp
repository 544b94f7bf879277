// Changing the sound while a tone plays, as a host's automation or a user's click does between two
// blocks: a drive step moves the output from one setting's to the other's without overshooting, a
// sweep in large blocks sounds as one in small blocks, and a switch of sauce or circuit adds no
// crack above the tone's own harmonics.
#include "support/AudioFixture.h"

#include <functional>

namespace
{
constexpr double kToneHz = 110.0;
constexpr float kTonePeak = 0.2512f; // -12 dBFS
constexpr int kHostBlock = 512;

struct Path
{
    const char* name;
    bool multiband;
};
const Path kBothPaths[] = { { "single", false }, { "multiband", true } };

/** Writes a shaping control into the single-band settings, or into all three bands. */
void setShaping (ZestboxAudioProcessor& p, const Path& path, const char* name, float value)
{
    if (! path.multiband)
        return setRealValue (p, name, value);
    for (int band = 0; band < ZestboxAudioProcessor::kNumBands; ++band)
        setRealValue (p, ZestboxAudioProcessor::bandId (band, name), value);
}

using Automation = std::function<void (ZestboxAudioProcessor&, int blockStart)>;

/** The tone through a processor prepared with setUp, in blocks of blockSize, with automate called
    before every block. */
juce::AudioBuffer<float> render (const Path& path, const Automation& setUp, const Automation& automate,
                                 int numSamples, int blockSize = kHostBlock)
{
    AudioFixture fixture (2, blockSize);
    auto& p = fixture.processor;
    setRealValue (p, "multiband", path.multiband ? 1.0f : 0.0f);
    setUp (p, 0);
    p.prepareToPlay (kTestSampleRate, blockSize);
    auto audio = fixture.sine (numSamples, kToneHz, kTonePeak);
    for (int start = 0; start < numSamples; start += blockSize)
    {
        automate (p, start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (blockSize, numSamples - start));
        fixture.process (block);
    }
    return audio;
}

juce::AudioBuffer<float> difference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    juce::AudioBuffer<float> d (a);
    for (int c = 0; c < d.getNumChannels(); ++c)
        d.addFrom (c, 0, b, c, 0, b.getNumSamples(), -1.0f);
    return d;
}

/** An eighth-order Butterworth high-pass or low-pass, in place. */
void butterworth (std::vector<double>& x, double hz, bool highPass)
{
    constexpr double qs[] = { 0.50979558, 0.60134489, 0.89997622, 2.56291545 };
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / kTestSampleRate;
    for (const double q : qs)
    {
        const double alpha = std::sin (w) / (2.0 * q), c = std::cos (w), a0 = 1.0 + alpha;
        const double b0 = (highPass ? 1.0 + c : 1.0 - c) / 2.0 / a0, b1 = (highPass ? -(1.0 + c) : 1.0 - c) / a0;
        const double b2 = b0, a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
        double z1 = 0.0, z2 = 0.0;
        for (auto& v : x)
        {
            const double y = b0 * v + z1;
            z1 = b1 * v - a1 * y + z2;
            z2 = b2 * v - a2 * y;
            v = y;
        }
    }
}

std::vector<double> samplesOf (const juce::AudioBuffer<float>& signal, int channel)
{
    std::vector<double> x ((size_t) signal.getNumSamples());
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = signal.getSample (channel, (int) i);
    return x;
}

/** What lies above the tone's strong harmonics. */
std::vector<double> above2kHz (const juce::AudioBuffer<float>& signal, int channel)
{
    auto x = samplesOf (signal, channel);
    butterworth (x, 2000.0, true);
    return x;
}

double energy (const std::vector<double>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += x[(size_t) i] * x[(size_t) i];
    return sum;
}


/** How far a buzz of the difference rises above 2 kHz, in dB re the output's strongest partial:
    what lies between the tone's harmonics there (block-rate stepping puts sidebands 94 Hz from
    each), leaving out the harmonics themselves, which two sweeps a few milliseconds apart
    colour differently without any buzz. */
double buzzAbove2kHz (const juce::AudioBuffer<float>& buzz, const juce::AudioBuffer<float>& output, int from)
{
    constexpr int order = 15, size = 1 << order;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window ((size_t) size, juce::dsp::WindowingFunction<float>::hann, false);
    const auto spectrum = [&] (const juce::AudioBuffer<float>& signal, int channel) {
        std::vector<float> data (2 * size, 0.0f);
        std::copy_n (signal.getReadPointer (channel, from), size, data.begin());
        window.multiplyWithWindowingTable (data.data(), (size_t) size);
        fft.performFrequencyOnlyForwardTransform (data.data());
        data.resize (size / 2);
        return data;
    };
    double peak = 0.0, between = 0.0;
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto out = spectrum (output, ch), diff = spectrum (buzz, ch);
        for (int k = 0; k < size / 2; ++k)
        {
            const double hz = k * kTestSampleRate / size;
            peak = std::max (peak, (double) out[(size_t) k]);
            const double offHarmonic = std::abs (hz - kToneHz * std::round (hz / kToneHz));
            if (hz > 2000.0 && offHarmonic > 8.0)
                between = std::max (between, (double) diff[(size_t) k]);
        }
    }
    return 20.0 * std::log10 (std::max (between, 1.0e-30) / peak);
}


struct Circuit
{
    int sauce, circuit;
};
std::vector<Circuit> everyCircuit()
{
    std::vector<Circuit> all;
    for (int sauce = 0; sauce < 5; ++sauce)
        for (int circuit = 0; circuit < 3; ++circuit)
            all.push_back ({ sauce, circuit });
    return all;
}

std::string describe (const Path& path, const Circuit& c)
{
    return std::string (path.name) + ", " + ZestboxAudioProcessor::circuitName (c.sauce, c.circuit).toStdString() + " of "
           + sauce::sauceName (sauce::shapingSauce (c.sauce));
}

Automation settingsOf (const Path& path, const Circuit& c, float drive)
{
    return [path, c, drive] (ZestboxAudioProcessor& p, int) {
        setShaping (p, path, "sauce", (float) c.sauce);
        setShaping (p, path, "circuit", (float) c.circuit);
        setShaping (p, path, "drive", drive);
    };
}

bool printing() { return std::getenv ("ZESTBOX_PRINT_CHANGES") != nullptr; }
} // namespace

// The anti-aliasing quotient once took its two ends from the old and the new curve, and divided
// their difference by a tiny step: a drive step threw the output ten times further than the
// change itself. Now the output moves from one setting's to the other's.
TEST (ChangeWhilePlayingTest, DriveStepStaysBetweenTheTwoSettings)
{
    constexpr int switchAt = 16 * kHostBlock;
    constexpr int length = switchAt + 8 * kHostBlock;
    for (const auto& path : kBothPaths)
        for (const auto& c : everyCircuit())
            for (const float to : { 10.1f, 11.0f })
            {
                SCOPED_TRACE (describe (path, c) + ", drive 10 to " + std::to_string (to));
                const auto none = [] (ZestboxAudioProcessor&, int) {};
                const auto before = render (path, settingsOf (path, c, 10.0f), none, length);
                const auto after = render (path, settingsOf (path, c, to), none, length);
                const auto stepped = render (path, settingsOf (path, c, 10.0f), [&] (ZestboxAudioProcessor& p, int start) {
                    if (start == switchAt)
                        setShaping (p, path, "drive", to);
                }, length);

                // An asymmetric curve's offset follows the drive, and the DC blocker answers its
                // change with a slow decay that neither setting has by itself: no click. That drift
                // (the stepped output's difference from the new setting, below 40 Hz) is taken out
                // before the comparison; a spike has next to nothing there.
                double spread = 0.0, beyond = 0.0;
                int worstAt = 0;
                for (int ch = 0; ch < 2; ++ch)
                {
                    auto drift = samplesOf (difference (stepped, after), ch);
                    butterworth (drift, 40.0, false); // forwards, then backwards: no delay
                    std::reverse (drift.begin(), drift.end());
                    butterworth (drift, 40.0, false);
                    std::reverse (drift.begin(), drift.end());
                    for (int i = switchAt; i < length; ++i)
                    {
                        const double a = before.getSample (ch, i), b = after.getSample (ch, i);
                        const double s = stepped.getSample (ch, i) - drift[(size_t) i];
                        spread = std::max (spread, std::abs (a - b));
                        const double out = std::max (std::min (a, b) - s, s - std::max (a, b));
                        if (out > beyond)
                            beyond = out, worstAt = i - switchAt;
                    }
                }
                if (printing())
                    std::printf ("%-40s to %4.1f dB: spread %.2e, beyond %.2e (%.3f of it) at %d\n", describe (path, c).c_str(),
                                 (double) to, spread, beyond, beyond / spread, worstAt);
                EXPECT_LE (beyond, 0.1 * spread) << "spread " << spread;
            }
}

// Hosts send automation once per block: a sweep in 512-sample blocks must sound as the same
// sweep in 16-sample blocks, with nothing above 2 kHz between them (a buzz at the block rate).
TEST (ChangeWhilePlayingTest, DriveSweepInLargeBlocksSoundsAsInSmallBlocks)
{
    constexpr int length = (int) kTestSampleRate + 4 * kHostBlock;
    const auto sweep = [] (const Path& path) {
        return [path] (ZestboxAudioProcessor& p, int start) {
            setShaping (p, path, "drive", (float) juce::jmin (24.0, 24.0 * start / kTestSampleRate));
        };
    };
    for (const auto& path : kBothPaths)
        for (const auto& c : everyCircuit())
        {
            SCOPED_TRACE (describe (path, c));
            const auto setUp = settingsOf (path, c, 0.0f);
            const auto large = render (path, setUp, sweep (path), length, kHostBlock);
            const auto small = render (path, setUp, sweep (path), length, 16);
            const double level = buzzAbove2kHz (difference (large, small), large, 2 * kHostBlock);
            if (printing())
                std::printf ("%-40s sweep: %.1f dB above 2 kHz\n", describe (path, c).c_str(), level);
            EXPECT_LE (level, -80.0);
        }
}

// Each sweep of a tone-shaping control, in large against small blocks.
TEST (ChangeWhilePlayingTest, ToneControlSweepsInLargeBlocksSoundAsInSmallBlocks)
{
    constexpr int length = (1 << 15) + 4 * kHostBlock;
    for (const auto& path : kBothPaths)
        for (const char* control : { "warmth", "brightness", "thickness", "amount" })
        {
            SCOPED_TRACE (std::string (path.name) + ", " + control);
            const auto setUp = [&] (ZestboxAudioProcessor& p, int) { setShaping (p, path, "sauce", 3.0f); };
            const auto sweep = [&] (ZestboxAudioProcessor& p, int start) {
                setShaping (p, path, control, (float) juce::jmin (100.0, 200.0 * start / kTestSampleRate));
            };
            const auto large = render (path, setUp, sweep, length, kHostBlock);
            const double level = buzzAbove2kHz (difference (large, render (path, setUp, sweep, length, 16)), large, 2 * kHostBlock);
            if (printing())
                std::printf ("%-10s %-10s sweep: %.1f dB above 2 kHz\n", path.name, control, level);
            EXPECT_LE (level, -80.0);
        }
}

// A switch of circuit or sauce once stepped from one curve to the other: a crack 20 to 65 dB
// above what either curve has by itself above 2 kHz.
TEST (ChangeWhilePlayingTest, CircuitAndSauceSwitchesDoNotCrack)
{
    constexpr int switchAt = 16 * kHostBlock;
    constexpr int length = switchAt + 6 * kHostBlock;
    constexpr int windowFrom = switchAt - 256, windowTo = switchAt + 2048; // the switch and its fade
    std::vector<std::pair<Circuit, Circuit>> switches;
    for (const auto& c : everyCircuit())
    {
        if (c.circuit < 2)
            switches.push_back ({ c, { c.sauce, c.circuit + 1 } });
        if (c.circuit == 0)
            switches.push_back ({ c, { (c.sauce + 1) % 5, 0 } });
    }
    for (const auto& path : kBothPaths)
        for (const auto& pair : switches)
        {
            const Circuit from = pair.first, to = pair.second; // lambdas cannot capture structured bindings in C++17
            SCOPED_TRACE (describe (path, from) + " to " + describe (path, to));
            const auto none = [] (ZestboxAudioProcessor&, int) {};
            const auto alone = [&] (const Circuit& c) { return render (path, settingsOf (path, c, 8.5f), none, length); };
            const auto switched = render (path, settingsOf (path, from, 8.5f), [&] (ZestboxAudioProcessor& p, int start) {
                if (start == switchAt)
                    settingsOf (path, to, 8.5f) (p, start);
            }, length);

            const auto bandEnergy = [&] (const juce::AudioBuffer<float>& signal) {
                return energy (above2kHz (signal, 0), windowFrom, windowTo) + energy (above2kHz (signal, 1), windowFrom, windowTo);
            };
            const double most = std::max (bandEnergy (alone (from)), bandEnergy (alone (to)));
            const double excess = 10.0 * std::log10 (bandEnergy (switched) / most);
            if (printing())
                std::printf ("%-40s -> %-40s %+.2f dB above 2 kHz\n", describe (path, from).c_str(), describe (path, to).c_str(), excess);
            EXPECT_LE (excess, 1.0);
        }
}
