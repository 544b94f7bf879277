// zestbox_sauce_data: the numbers behind docs/sauces.md's pictures, measured on the engine and the
// processor, written as JSON for draw.py:
//   - every sauce and circuit's static transfer curve at drives of 0, 8.5 (the default) and 24 dB,
//     from the shaping core itself (each input held until the anti-aliasing and any hold have
//     settled on it, so the value is the curve's own);
//   - the harmonics of a 100 Hz sine at -6 dBFS through the processor at its default settings;
//   - a 5 kHz sine at 0 dBFS through Hot Sauce's hard clip at the default drive, shaped 16 times
//     oversampled with antiderivative anti-aliasing, and shaped at 48 kHz by the plain curve.
// Every tone makes whole cycles in the one second analysed, so each harmonic and each alias falls
// on an exact DFT bin: no window, no leakage. The settings stay fixed while the tones play, and
// each analysis starts after a second of settling.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/PolyphaseOversampler.h"
#include "engine/SauceCore.h"
#include "look/Palette.h"
#include "processor/CircuitNames.h"
#include "processor/HalfBandDesign.h"
#include "processor/ParameterWriter.h"
#include "processor/ZestboxAudioProcessor.h"
#include "tools/common/PathArgument.h"

namespace
{
constexpr double kRate = 48000.0;
constexpr int kSecond = 48000;
constexpr int kBlock = 512;
constexpr int kOversampling = 16;
constexpr float kDrives[] = { 0.0f, 8.5f, 24.0f };
constexpr int kCurvePoints = 161; // inputs -1 to 1 in steps of 1/80
constexpr int kHarmonics = 20;
constexpr double kHarmonicToneHz = 100.0;
constexpr double kAliasToneHz = 5000.0;
constexpr double kFloorDb = -160.0;

double sine (double hz, double level, int n)
{
    return level * std::sin (2.0 * M_PI * hz * (double) n / kRate);
}

/** The amplitude of the component at hz over one second of x, in dBFS. */
double levelDb (const std::vector<double>& x, double hz)
{
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        const double phase = 2.0 * M_PI * hz * (double) n / kRate;
        re += x[n] * std::cos (phase);
        im -= x[n] * std::sin (phase);
    }
    const double amplitude = (hz == 0.0 ? 1.0 : 2.0) * std::hypot (re, im) / (double) x.size();
    return std::max (20.0 * std::log10 (amplitude), kFloorDb);
}

/** The curve's own value at x: the input held for long enough that the anti-aliasing sees no
    step and the hold (BBQ) has taken a value of it. */
double staticValue (const sauce::SauceCore& core, double x)
{
    sauce::ChannelState state;
    double y = 0.0;
    for (int i = 0; i < 16; ++i)
        y = core.shapeSample (x, state);
    return y;
}

std::vector<double> harmonicTone (int sauceIndex, int circuit)
{
    ZestboxAudioProcessor processor;
    writeParameter (processor.parameters, "sauce", (float) sauceIndex);
    writeParameter (processor.parameters, "circuit", (float) circuit);
    processor.prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    std::vector<double> analysed;
    for (int start = 0; start < 2 * kSecond; start += kBlock)
    {
        for (int i = 0; i < kBlock; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, (float) sine (kHarmonicToneHz, 0.5, start + i));
        processor.processBlock (buffer, midi);
        for (int i = 0; i < kBlock; ++i)
            if (start + i >= kSecond && (int) analysed.size() < kSecond)
                analysed.push_back (buffer.getSample (0, i));
    }
    return analysed;
}

sauce::SauceSettings hotSauceHardClip()
{
    sauce::SauceSettings settings;
    settings.sauce = sauce::sauceIndex (sauce::Sauce::hotSauce);
    settings.circuit = 0;
    return settings;
}

/** The alias tone shaped 16 times oversampled, as the processor shapes. */
std::vector<double> oversampledTone()
{
    sauce::SauceCore core;
    core.setSettings (hotSauceHardClip());
    core.prepare (kRate * kOversampling);
    sauce::PolyphaseOversampler oversampler;
    oversampler.prepare (designHalfBandStages (4), kBlock);
    std::vector<float> in (kBlock), out (kBlock);
    std::vector<double> analysed;
    for (int start = 0; start < 2 * kSecond; start += kBlock)
    {
        for (int i = 0; i < kBlock; ++i)
            in[(size_t) i] = (float) sine (kAliasToneHz, 1.0, start + i);
        const float* inputs[] = { in.data() };
        float* const* up = oversampler.processUp (inputs, 1, kBlock);
        core.shapeBlock (up[0], kBlock * kOversampling, core.channelState (0));
        float* outputs[] = { out.data() };
        oversampler.processDown (outputs, 1, kBlock);
        for (int i = 0; i < kBlock; ++i)
            if (start + i >= kSecond && (int) analysed.size() < kSecond)
                analysed.push_back (out[(size_t) i]);
    }
    return analysed;
}

/** The alias tone through the plain curve at 48 kHz: no oversampling, no anti-aliasing. */
std::vector<double> plainTone()
{
    sauce::SauceCore core;
    core.setSettings (hotSauceHardClip());
    core.prepare (kRate);
    std::vector<double> analysed;
    for (int n = kSecond; n < 2 * kSecond; ++n)
        analysed.push_back ((double) (float) staticValue (core, (double) (float) sine (kAliasToneHz, 1.0, n)));
    return analysed;
}

std::string hex (juce::Colour colour)
{
    return "\"#" + colour.toDisplayString (false).toLowerCase().toStdString() + "\"";
}

void writeList (std::FILE* out, const std::vector<double>& values, const char* format)
{
    std::fputc ('[', out);
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            std::fputs (", ", out);
        std::fprintf (out, format, values[i] == 0.0 ? 0.0 : values[i]); // no "-0.0000"
    }
    std::fputc (']', out);
}

void writeData (std::FILE* out)
{
    std::fprintf (out, "{\n  \"palette\": {\"cream\": %s, \"paper\": %s, \"brown\": %s, \"tan\": %s, \"guide\": %s, "
                       "\"hint\": %s, \"red\": %s, \"accents\": [",
                  hex (kCream).c_str(), hex (kPaper).c_str(), hex (kBrown).c_str(), hex (kSeparatorTan).c_str(),
                  hex (kHalfScaleLine).c_str(), hex (kHintText).c_str(), hex (kRed).c_str());
    for (int s = 0; s < sauce::kNumSauces; ++s)
        std::fprintf (out, "%s%s", s > 0 ? ", " : "", hex (sauceAccent (s)).c_str());
    std::fputs ("]},\n", out);

    std::vector<double> inputs;
    for (int i = 0; i < kCurvePoints; ++i)
        inputs.push_back (-1.0 + 2.0 * i / (kCurvePoints - 1));
    std::fputs ("  \"curve_inputs\": ", out);
    writeList (out, inputs, "%.4f");
    std::fputs (",\n  \"drives\": [0, 8.5, 24],\n", out);
    std::fprintf (out, "  \"harmonic_tone\": {\"hz\": %g, \"dbfs\": -6, \"harmonics\": %d},\n", kHarmonicToneHz, kHarmonics);

    std::fputs ("  \"sauces\": [\n", out);
    for (int s = 0; s < sauce::kNumSauces; ++s)
    {
        std::fprintf (out, "    {\"name\": \"%s\", \"circuits\": [\n", sauce::sauceName (sauce::shapingSauce (s)));
        for (int c = 0; c < sauce::kCircuitsPerSauce; ++c)
        {
            std::fprintf (out, "      {\"name\": \"%s\", \"curves\": [", findCircuitName (s, c)->englishName);
            for (size_t d = 0; d < std::size (kDrives); ++d)
            {
                sauce::SauceCore core;
                sauce::SauceSettings settings;
                settings.sauce = s;
                settings.circuit = c;
                settings.drive = kDrives[d];
                core.setSettings (settings);
                core.prepare (kRate * kOversampling);
                std::vector<double> curve;
                for (double x : inputs)
                    curve.push_back (staticValue (core, x));
                std::fputs (d > 0 ? ",\n        " : "\n        ", out);
                writeList (out, curve, "%.4f");
            }
            const auto tone = harmonicTone (s, c);
            std::vector<double> harmonics;
            for (int k = 1; k <= kHarmonics; ++k)
                harmonics.push_back (levelDb (tone, k * kHarmonicToneHz));
            std::fputs ("],\n       \"harmonics_dbfs\": ", out);
            writeList (out, harmonics, "%.2f");
            std::fprintf (out, "}%s\n", c + 1 < sauce::kCircuitsPerSauce ? "," : "");
        }
        std::fprintf (out, "    ]}%s\n", s + 1 < sauce::kNumSauces ? "," : "");
    }
    std::fputs ("  ],\n", out);

    std::vector<double> with, without;
    const auto oversampled = oversampledTone(), plain = plainTone();
    for (int k = 0; k <= (int) (kRate / 2 / 1000.0); ++k)
    {
        with.push_back (levelDb (oversampled, 1000.0 * k));
        without.push_back (levelDb (plain, 1000.0 * k));
    }
    std::fprintf (out, "  \"aliasing\": {\"sauce\": \"Hot Sauce\", \"circuit\": \"%s\", \"drive\": 8.5, \"tone_hz\": %g, "
                       "\"rate\": %g, \"oversampling\": %d, \"bin_hz\": 1000,\n",
                  findCircuitName (sauce::sauceIndex (sauce::Sauce::hotSauce), 0)->englishName, kAliasToneHz, kRate, kOversampling);
    std::fputs ("    \"with_dbfs\": ", out);
    writeList (out, with, "%.2f");
    std::fputs (",\n    \"without_dbfs\": ", out);
    writeList (out, without, "%.2f");
    std::fputs ("}\n}\n", out);
}
} // namespace

int main (int argc, char* argv[])
{
    const ToolUsage usage { "zestbox_sauce_data", "<data.json>",
                            "Measures the transfer curves, harmonics and aliasing that docs/sauces.md draws\n"
                            "(tools/sauce-pictures/draw.py) on the engine and the processor, and writes them as JSON." };
    const auto argument = readPathArgument (argc, argv, usage);
    if (argument.shouldExit())
        return argument.exitStatus;

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    std::FILE* out = std::fopen (argument.path.c_str(), "w");
    if (out == nullptr)
    {
        std::perror (argument.path.c_str());
        return 1;
    }
    writeData (out);
    return std::fclose (out) == 0 ? 0 : 1;
}
