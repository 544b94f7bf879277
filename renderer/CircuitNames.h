#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The circuits of each sauce as a user names them: numbered 1 to 3, as hosts and the editor
    show them, and named by the processor's own name or its English reading ("tape"), both
    from the processor's circuit table. */
namespace circuits
{
/** The English reading of the circuit's name, as in "tape" or "bit crush". */
juce::String gloss (int sauce, int circuit);

/** "2 磁带 (tape)": the number, the name and, where it differs, its reading. */
juce::String describe (int sauce, int circuit);

/** Every circuit of the sauce, described, joined with commas. */
juce::String listFor (int sauce);

/** The 0-based circuit the sauce's name or reading stands for (case, spaces, '-' and '_' do
    not matter), or nothing. */
std::optional<int> byName (int sauce, const juce::String& name);
} // namespace circuits
