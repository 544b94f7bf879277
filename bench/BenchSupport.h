#pragma once

// What the benchmark programs share: row names per sauce and circuit, and setting up a processor.

#include <algorithm>
#include <string>

#include "engine/Sauce.h"
#include "processor/CircuitNames.h"
#include "processor/ZestboxAudioProcessor.h"

/** A row label without spaces or hyphens, from the names the processor lists: "Mayo/softclip". */
inline std::string sauceCircuitName (int sauce, int circuit)
{
    const auto plain = [] (std::string text) {
        text.erase (std::remove_if (text.begin(), text.end(), [] (char c) { return c == ' ' || c == '-'; }), text.end());
        return text;
    };
    const auto* names = findCircuitName (sauce, circuit);
    return plain (sauce::sauceName (sauce::shapingSauce (sauce))) + "/" + plain (names != nullptr ? names->englishName : "");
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
