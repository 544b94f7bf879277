/*
 * Turns a processor's parameters into table text in stages: describeParameters reads the rows,
 * foldBands can merge those of the bands, and markdownTable or plainTable lays them out. The
 * stages share nothing but the vector of rows, so either table takes folded or unfolded ones. Rows
 * keep the processor's parameter order, a folded row standing where its first band stood.
 */
#include "renderer/ParameterCatalogue.h"

#include <map>

namespace
{
/** A choice is given by the text it shows, as hosts show it ("Mayo", the circuit "3"). */
juce::String choiceTexts (const juce::StringArray& choices)
{
    return choices.joinIntoString (", ");
}

ParameterRow describe (juce::AudioProcessorParameterWithID& parameter)
{
    ParameterRow row { parameter.paramID, parameter.getName (1024), {}, {}, {} };
    // Normalised to 0..1, which is also what getText expects, so no conversion is needed.
    const auto defaultValue = parameter.getDefaultValue();
    row.defaultText = parameter.getText (defaultValue, 1024);

    // The parameter's class decides how its range reads; a class not tested for here keeps an
    // empty range and step.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        row.range = choiceTexts (choice->choices);
    else if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        row.range = parameter.getText (0.0f, 1024) + " (0), " + parameter.getText (1.0f, 1024) + " (1)";
    else if (auto* number = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
    {
        // Normalised 0 and 1 are the two ends of the range, so their texts are its limits, unit
        // included.
        row.range = parameter.getText (0.0f, 1024) + " to " + parameter.getText (1.0f, 1024);
        row.step = juce::String (number->range.interval);
    }
    return row;
}

/** "band1_drive" gives band 1 and "drive"; any other id gives -1. */
std::pair<int, juce::String> splitBandId (const juce::String& id)
{
    // The length test keeps the base name from being empty: "band1_" has 6 characters and is
    // refused, "band1_q" gives 1 and "q". Only one digit is read, so "band12_drive" fails at id[5]
    // and counts as an ordinary id.
    if (id.length() > 6 && id.startsWith ("band") && juce::CharacterFunctions::isDigit (id[4]) && id[5] == '_')
        return { id[4] - '0', id.substring (6) };
    return { -1, {} };
}
} // namespace

std::vector<ParameterRow> describeParameters (juce::AudioProcessor& processor)
{
    std::vector<ParameterRow> rows;
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            rows.push_back (describe (*withId));
    return rows;
}

std::vector<ParameterRow> foldBands (const std::vector<ParameterRow>& rows)
{
    std::vector<ParameterRow> folded;
    std::map<juce::String, size_t> rowOfBaseName;
    std::map<juce::String, juce::StringArray> bandDefaults;
    for (const auto& row : rows)
    {
        const auto [band, base] = splitBandId (row.id);
        if (band < 0)
        {
            folded.push_back (row);
            continue;
        }
        // The first band met supplies the name, range and step of the folded row; later bands add
        // only their defaults.
        if (rowOfBaseName.count (base) == 0)
        {
            auto general = row;
            general.id = "bandN_" + base;
            general.name = row.name.replace ("Band " + juce::String (band), "Band N");
            // Taken before the push, the size is the index the new row will get. It stays valid
            // because rows are only appended.
            rowOfBaseName[base] = folded.size();
            folded.push_back (general);
        }
        bandDefaults[base].add (row.defaultText);
    }

    for (const auto& [base, defaults] : bandDefaults)
    {
        // Duplicates are removed from a copy, just to see whether the bands agree. Defaults 10,
        // 10, 20 show as "10 / 10 / 20", so each value keeps its band's place.
        auto distinct = defaults;
        distinct.removeDuplicates (false);
        folded[rowOfBaseName[base]].defaultText = distinct.size() == 1 ? defaults[0] : defaults.joinIntoString (" / ");
    }
    return folded;
}

juce::String markdownTable (const std::vector<ParameterRow>& rows)
{
    juce::String table = "| ID | Name | Range | Step | Default |\n|---|---|---|---|---|\n";
    for (const auto& row : rows)
        table << "| `" << row.id << "` | " << row.name << " | " << row.range << " | " << row.step << " | "
              << row.defaultText << " |\n";
    return table;
}

juce::String plainTable (const std::vector<ParameterRow>& rows)
{
    // The starting widths are the lengths of the headings "ID", "Step" and "Default".
    int idWidth = 2, stepWidth = 4, defaultWidth = 7;
    for (const auto& row : rows)
    {
        idWidth = std::max (idWidth, row.id.length());
        stepWidth = std::max (stepWidth, row.step.length());
        defaultWidth = std::max (defaultWidth, row.defaultText.length());
    }

    // Range comes last and unpadded, so long lists of choices do not widen the table.
    const auto line = [&] (const juce::String& id, const juce::String& defaultText, const juce::String& step,
                           const juce::String& range)
    {
        return "  " + id.paddedRight (' ', idWidth) + "  " + defaultText.paddedRight (' ', defaultWidth) + "  "
               + step.paddedRight (' ', stepWidth) + "  " + range + "\n";
    };

    auto table = line ("ID", "Default", "Step", "Range");
    for (const auto& row : rows)
        table << line (row.id, row.defaultText, row.step, row.range);
    return table;
}
