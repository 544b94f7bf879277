#include "renderer/SoundSettings.h"

#include "renderer/CircuitNames.h"
#include "processor/StateBlob.h"
#include "renderer/LooseName.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <variant>

namespace
{
// A saved state is a few kilobytes; the processor reads no more text than this.
constexpr int kLargestStateFile = kLargestStateText + 9;

/** The whole text as a finite decimal number, or nothing ("12", "-3.5", "1e2"; not "12dB",
    "nan", "1e999" or "0x10": hexadecimal is no unit a parameter is given in, so it is refused
    rather than read as 16). */
std::optional<double> strictNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
        return std::nullopt;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

/** A number that is a whole count small enough for any index (|n| <= 1e6), as an int; only
    then may it be cast. */
std::optional<int> smallWholeNumber (std::optional<double> number)
{
    if (! number || *number != std::floor (*number) || std::abs (*number) > 1.0e6)
        return std::nullopt;
    return (int) *number;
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
        const auto whole = smallWholeNumber (number);
        const auto asTyped = whole ? juce::String (*whole) : text;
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
    const auto number = smallWholeNumber (strictNumber (numberText));
    const auto preset = number ? *number - 1 : -1;
    if (ZestboxAudioProcessor::presetName (sauce, preset).isEmpty())
        return "--preset: " + quoted (text) + " has no preset " + quoted (numberText) + ": N runs from 1 to 3";

    processor.applyPresetWithPrefix (sauce, preset, {});
    return {};
}

/** The bytes of a --state file: a regular file (no device, pipe or folder, which could be
    endless or block) of at most kLargestStateFile bytes. Nothing, with `problem` set, otherwise. */
std::optional<juce::MemoryBlock> readStateFile (const juce::File& file, juce::String& problem)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        problem = errno == ENOENT || errno == ENOTDIR ? "no such file" : "cannot be read";
        return std::nullopt;
    }
    if (S_ISDIR (info.st_mode))
        problem = "is a folder, not a state file";
    else if (! S_ISREG (info.st_mode))
        problem = "is a device, pipe or socket, not a state file";
    else if (info.st_size > kLargestStateFile)
        problem = "is larger than any state file (" + juce::String ((juce::int64) info.st_size) + " bytes; at most "
                  + juce::String (kLargestStateFile) + ")";
    if (problem.isNotEmpty())
        return std::nullopt;

    // At most one byte more than allowed, should the file grow after the check.
    juce::FileInputStream in (file);
    juce::MemoryBlock blob;
    if (in.failedToOpen())
        problem = "cannot be read";
    else if (in.readIntoMemoryBlock (blob, kLargestStateFile + 1) > (size_t) kLargestStateFile)
        problem = "is larger than any state file";
    return problem.isEmpty() ? std::optional (blob) : std::nullopt;
}

juce::String loadState (ZestboxAudioProcessor& processor, const juce::String& path)
{
    juce::String problem;
    const auto blob = readStateFile (juce::File::getCurrentWorkingDirectory().getChildFile (path), problem);
    if (! blob)
        return "--state " + path + ": " + problem;

    // The same check the processor makes, here to say why a file is refused.
    if (parseStateBlob (blob->getData(), (int) blob->getSize(), processor.parameters.state.getType().toString()) == nullptr)
        return "--state " + path + ": not a Zestbox state file";

    processor.setStateInformation (blob->getData(), (int) blob->getSize());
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
