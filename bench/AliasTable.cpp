// Signal-to-alias ratio of every sauce and circuit: a 4.93 kHz sine at full drive, mix and amount
// 100 %, single band, 48 kHz. 4.93 kHz makes exactly 493 cycles in 4800 samples, so over whole
// periods every harmonic and every alias lands on an exact DFT bin: no window, no leakage.
// Harmonic power (0 Hz and multiples of 4.93 kHz up to 24 kHz) is measured by direct DFT, the
// rest is the total (Parseval) minus that.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchSettings.h"
#include "bench/BenchSupport.h"

namespace
{
constexpr double kToneHz = 4930.0;
constexpr double kToneLevel = 0.5;
constexpr int kSettleSamples = 48000;  // filters and DC blocker settle within a second
constexpr int kAnalysedSamples = 48000; // ten whole periods of 4800 samples

/** Power of the component at hz in x (mean square of that sinusoid; DC counted once). */
double componentPower (const std::vector<double>& x, double hz)
{
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        const double phase = 2.0 * M_PI * hz * (double) n / kBenchSampleRate;
        re += x[n] * std::cos (phase);
        im -= x[n] * std::sin (phase);
    }
    const double scale = 1.0 / (double) x.size();
    const double power = (re * re + im * im) * scale * scale;
    return hz == 0.0 ? power : 2.0 * power;
}

std::vector<double> render (int sauce, int circuit)
{
    ZestboxAudioProcessor processor;
    selectSauce (processor, false, sauce, circuit);
    setParameter (processor, "drive", 24.0f);
    setParameter (processor, "amount", 100.0f);
    setParameter (processor, "mix", 100.0f);
    processor.prepareToPlay (kBenchSampleRate, kBenchBlockSize);

    juce::AudioBuffer<float> buffer (kBenchChannels, kBenchBlockSize);
    juce::MidiBuffer midi;
    std::vector<double> analysed;
    for (int start = 0; start < kSettleSamples + kAnalysedSamples; start += kBenchBlockSize)
    {
        for (int i = 0; i < kBenchBlockSize; ++i)
        {
            const auto v = (float) (kToneLevel * std::sin (2.0 * M_PI * kToneHz * (start + i) / kBenchSampleRate));
            for (int c = 0; c < kBenchChannels; ++c)
                buffer.setSample (c, i, v);
        }
        processor.processBlock (buffer, midi);
        for (int i = 0; i < kBenchBlockSize; ++i)
            if (start + i >= kSettleSamples && (int) analysed.size() < kAnalysedSamples)
                analysed.push_back (buffer.getSample (0, i));
    }
    return analysed;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::printf ("Signal-to-alias ratio: harmonic power against everything else from 0 to 24 kHz, for a %.2f kHz "
                 "sine at %.1f peak, drive 24 dB, amount 100 %%, mix 100 %%, single band, 48 kHz.\n",
                 kToneHz / 1000.0, kToneLevel);
    std::printf ("%-24s %10s\n", "sauce/circuit", "SAR dB");
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
        for (int circuit = 0; circuit < sauce::kCircuitsPerSauce; ++circuit)
        {
            const auto x = render (sauce, circuit);
            double total = 0.0;
            for (double v : x)
                total += v * v;
            total /= (double) x.size();
            double harmonic = 0.0;
            for (double hz = 0.0; hz <= kBenchSampleRate / 2.0; hz += kToneHz)
                harmonic += componentPower (x, hz);
            std::printf ("%-24s %10.1f\n", sauceCircuitName (sauce, circuit).c_str(),
                         10.0 * std::log10 (harmonic / std::max (total - harmonic, 1.0e-300)));
        }
    return 0;
}
