#include "renderer/SoundSettings.h"

#include "renderer/CircuitNames.h"
#include "renderer/LooseName.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <variant>

namespace
{
/** The whole text as a finite number, or nothing ("12", "-3.5", "1e2"; not "12dB" or "nan"). */
std::optional<double> strictNumber (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return std::nullopt;
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<int> choiceIndexOfName (const juce::StringArray& choices, const juce::String& name)
{
    for (int i = 0; i < choices.size(); ++i)
        if (looseName (choices[i]) == looseName (name))
            return i;
    return std::nullopt;
}

void setRealValue (juce::RangedAudioParameter& parameter, float value)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

juce::String quoted (const juce::String& text)
{
    return "'" + text + "'";
}

/** "circuit" belongs to "sauce", "band1_circuit" to "band1_sauce"; any other id to nothing. */
juce::String sauceOfCircuit (const juce::String& id)
{
    if (id == "circuit")
        return "sauce";
    if (id.startsWith ("band") && id.endsWith ("_circuit"))
        return id.upToLastOccurrenceOf ("_circuit", false, false) + "_sauce";
    return {};
}

/** A circuit named by a word, waiting for the sauce it belongs to to be final. */
struct CircuitName
{
    juce::String text;
};

/** The real value that `text` asks of the parameter, a circuit name to look up once the sauce
    is known, or a message saying why it cannot be set. A choice takes the text it shows
    ("Mayo", the circuit "3"); a switch 1 or 0, on or off; anything else a number in its unit. */
std::variant<float, CircuitName, juce::String> valueFor (juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const auto number = strictNumber (text);
    const auto& range = parameter.getNormalisableRange();

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        // "3" and "3.0" both name the circuit shown as "3".
        const auto asTyped = number && *number == std::floor (*number) ? juce::String ((juce::int64) *number) : text;
        if (const auto index = choiceIndexOfName (choice->choices, asTyped))
            return (float) *index;
        if (sauceOfCircuit (parameter.paramID).isEmpty())
            return quoted (text) + " is not one of " + choice->choices.joinIntoString (", ");
        if (number)
            return quoted (text) + " is not a circuit: give " + choice->choices[0] + " to "
                   + choice->choices[choice->choices.size() - 1] + " or the circuit's name (--list shows them)";
        return CircuitName { text };
    }

    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        const auto word = looseName (text);
        if (word == "1" || word == "on" || word == "true" || word == "yes")
            return 1.0f;
        if (word == "0" || word == "off" || word == "false" || word == "no")
            return 0.0f;
        return quoted (text) + " is not a switch value: use 1 or 0 (on or off)";
    }

    if (! number)
        return quoted (text) + " is not a number";
    if (*number < range.start || *number > range.end)
        return quoted (text) + " is out of range: " + parameter.getText (0.0f, 1024) + " to " + parameter.getText (1.0f, 1024);
    return (float) *number;
}

/** Circuit names given so far, by parameter id; each is looked up in the sauce that is set
    when every step is done, so "--set circuit=tape --sauce BBQ" means BBQ's tape. */
using PendingCircuits = std::map<juce::String, CircuitName>;

juce::String applySet (ZestboxAudioProcessor& processor, const juce::String& assignment, PendingCircuits& pending)
{
    if (! assignment.containsChar ('='))
        return "--set: " + quoted (assignment) + " is not ID=VALUE";
    const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = assignment.fromFirstOccurrenceOf ("=", false, false).trim();

    auto* parameter = processor.parameters.getParameter (id);
    if (parameter == nullptr)
        return "--set: unknown parameter " + quoted (id) + " (--list shows them all)";

    const auto value = valueFor (*parameter, text);
    if (const auto* problem = std::get_if<juce::String> (&value))
        return "--set " + id + ": " + *problem;
    pending.erase (id);
    if (const auto* name = std::get_if<CircuitName> (&value))
        pending[id] = *name;
    else
        setRealValue (*parameter, std::get<float> (value));
    return {};
}

juce::String sauceNameOf (ZestboxAudioProcessor& processor, const juce::String& sauceId, int sauce)
{
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (sauceId));
    return parameter != nullptr ? parameter->choices[sauce] : juce::String (sauce);
}

juce::String applyCircuitNames (ZestboxAudioProcessor& processor, const PendingCircuits& pending)
{
    for (const auto& [id, name] : pending)
    {
        const auto sauceId = sauceOfCircuit (id);
        const auto sauce = juce::roundToInt (processor.parameters.getRawParameterValue (sauceId)->load());
        const auto circuit = circuits::byName (sauce, name.text);
        if (! circuit)
            return "--set " + id + ": " + sauceNameOf (processor, sauceId, sauce) + " (" + sauceId + ") has no circuit "
                   + quoted (name.text) + "; its circuits are " + circuits::listFor (sauce);
        setRealValue (*processor.parameters.getParameter (id), (float) *circuit);
    }
    return {};
}

juce::String applySauce (ZestboxAudioProcessor& processor, const juce::String& name, const juce::String& option)
{
    auto* sauce = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("sauce"));
    jassert (sauce != nullptr);
    const auto index = choiceIndexOfName (sauce->choices, name);
    if (! index)
        return option + ": unknown sauce " + quoted (name) + " (one of " + sauce->choices.joinIntoString (", ") + ")";
    setRealValue (*sauce, (float) *index);
    return {};
}

juce::String applyPreset (ZestboxAudioProcessor& processor, const juce::String& text)
{
    const auto sauceName = text.upToLastOccurrenceOf ("/", false, false);
    const auto numberText = text.fromLastOccurrenceOf ("/", false, false);
    if (! text.containsChar ('/') || sauceName.isEmpty())
        return "--preset: " + quoted (text) + " is not SAUCE/N, as in Mustard/2";

    if (const auto problem = applySauce (processor, sauceName, "--preset"); problem.isNotEmpty())
        return problem;

    const auto sauce = juce::roundToInt (processor.parameters.getRawParameterValue ("sauce")->load());
    const auto number = strictNumber (numberText);
    const auto preset = number && *number == std::floor (*number) ? (int) *number - 1 : -1;
    if (ZestboxAudioProcessor::presetName (sauce, preset).isEmpty())
        return "--preset: " + quoted (text) + " has no preset " + quoted (numberText) + ": N runs from 1 to 3";

    processor.applyPresetWithPrefix (sauce, preset, {});
    return {};
}

juce::String loadState (ZestboxAudioProcessor& processor, const juce::String& path)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (! file.existsAsFile())
        return "--state " + path + ": no such file";

    juce::MemoryBlock blob;
    if (! file.loadFileAsData (blob))
        return "--state " + path + ": cannot be read";

    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    if (xml == nullptr || ! xml->hasTagName (processor.parameters.state.getType()))
        return "--state " + path + ": not a Zestbox state file";

    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    return {};
}
} // namespace

juce::String applySoundOptions (ZestboxAudioProcessor& processor, const juce::String& stateFile,
                                const std::vector<ParameterStep>& steps)
{
    if (stateFile.isNotEmpty())
        if (const auto problem = loadState (processor, stateFile); problem.isNotEmpty())
            return problem;

    PendingCircuits pending;
    for (const auto& step : steps)
    {
        juce::String problem;
        switch (step.kind)
        {
            case ParameterStep::Kind::sauce: problem = applySauce (processor, step.text, "--sauce"); break;
            case ParameterStep::Kind::preset:
                problem = applyPreset (processor, step.text);
                pending.erase ("circuit"); // the preset chose its own circuit
                break;
            case ParameterStep::Kind::set: problem = applySet (processor, step.text, pending); break;
        }
        if (problem.isNotEmpty())
            return problem;
    }
    return applyCircuitNames (processor, pending);
}

void copyParameterValues (juce::AudioProcessor& from, juce::AudioProcessor& to)
{
    const auto& sources = from.getParameters();
    const auto& targets = to.getParameters();
    jassert (sources.size() == targets.size());
    for (int i = 0; i < std::min (sources.size(), targets.size()); ++i)
        targets[i]->setValueNotifyingHost (sources[i]->getValue());
}
