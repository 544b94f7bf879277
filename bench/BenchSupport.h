#pragma once

// What the benchmark programs share: row names per sauce and circuit, and setting up a processor.

#include <array>
#include <string>

#include "engine/Sauce.h"
#include "processor/ZestboxAudioProcessor.h"

struct SauceRow
{
    const char* sauce;
    std::array<const char*, sauce::kCircuitsPerSauce> circuits;
};

/** Plain ASCII names for row labels, in sauce and circuit index order. */
inline const std::array<SauceRow, sauce::kNumSauces> kSauceRows { {
    { "Ketchup", { "tube", "tape", "transistor" } },
    { "Mustard", { "FET", "transformer", "tube" } },
    { "Mayo", { "softclip", "optical", "tube" } },
    { "BBQ", { "tape", "lofi", "bitcrusher" } },
    { "HotSauce", { "hardclip", "fuzz", "tube" } },
} };

inline std::string sauceCircuitName (int sauce, int circuit)
{
    const auto& row = kSauceRows[(size_t) sauce];
    return std::string (row.sauce) + "/" + row.circuits[(size_t) circuit];
}

inline void setParameter (ZestboxAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Single-band or multiband (all three bands alike) with the given sauce and circuit. */
inline void selectSauce (ZestboxAudioProcessor& processor, bool multiband, int sauce, int circuit)
{
    setParameter (processor, "multiband", multiband ? 1.0f : 0.0f);
    setParameter (processor, "sauce", (float) sauce);
    setParameter (processor, "circuit", (float) circuit);
    for (int band = 0; band < ZestboxAudioProcessor::kNumBands; ++band)
    {
        setParameter (processor, ZestboxAudioProcessor::bandId (band, "sauce"), (float) sauce);
        setParameter (processor, ZestboxAudioProcessor::bandId (band, "circuit"), (float) circuit);
    }
}
