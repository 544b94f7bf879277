/*
 * Builds the whole Markdown table as one string, with a row for each sauce and preset slot in
 * index order. Each row joins the preset's values with the English name of the circuit it selects.
 */
#include "tools/parameter-table/PresetTable.h"

#include "processor/CircuitNames.h"
#include "processor/FactoryPresets.h"

namespace
{
// Whole values print without decimals and others with one: 24 gives "24" and 8.5 gives "8.5".
juce::String number (float value)
{
    return juce::String (value, value == (float) (int) value ? 0 : 1);
}

// Negative values bring their own minus sign and zero gets none: "+2.5 dB", "0 dB", "-3 dB".
juce::String signedDb (float value)
{
    return (value > 0.0f ? "+" : "") + number (value) + " dB";
}
} // namespace

juce::String presetMarkdownTable()
{
    juce::String table = "| Preset | Caption | Circuit | Amount | Drive | Warmth | Brightness | Thickness | Output | Mix |\n"
                         "|---|---|---|---|---|---|---|---|---|---|\n";
    for (int s = 0; s < sauce::kNumSauces; ++s)
        for (int p = 0; p < kPresetsPerSauce; ++p)
        {
            // Every slot needs a preset, and its circuit a name, since both pointers are used
            // directly.
            const auto* preset = findFactoryPreset (s, p);
            const auto* circuit = findCircuitName (s, preset->circuit);
            table << "| " << sauce::sauceName (static_cast<sauce::Sauce> (s)) << "/" << (p + 1) << " " << preset->englishName
                  << " | " << juce::String::fromUTF8 (preset->caption)
                  << " | " << circuit->englishName
                  << " | " << number (preset->amount) << " %"
                  << " | " << number (preset->drive) << " dB"
                  << " | " << number (preset->warmth) << " %"
                  << " | " << number (preset->brightness) << " %"
                  << " | " << number (preset->thickness) << " %"
                  << " | " << signedDb (preset->output)
                  << " | " << number (preset->mix) << " % |\n";
        }
    return table;
}
