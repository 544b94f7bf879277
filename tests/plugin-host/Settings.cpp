#include "Settings.h"

#include "HostCheck.h"

namespace plugin_host
{
namespace
{
constexpr const char* kBypassName = "Effect Bypass";
// Every continuous range (100, 24, 720 and 9000 units, steps of 0.1 or 1) divides into 40
// parts that lie on its steps, so a value from this grid is one the plug-in keeps as it is.
constexpr int kContinuousGrid = 40;
}

juce::StringArray expectedParameterNames()
{
    const juce::StringArray shaping { "Amount", "Drive", "Warmth", "Brightness", "Thickness", "Output" };
    juce::StringArray names { "Sauce", "Circuit" };
    names.addArray (shaping);
    names.addArray ({ "Mix", "Input Gain", kBypassName, "Multiband", "Crossover Low/Mid", "Crossover Mid/High" });
    for (int band = 0; band < 3; ++band)
    {
        const auto prefix = "Band " + juce::String (band) + " ";
        names.addArray ({ prefix + "Sauce", prefix + "Circuit" });
        for (const auto& name : shaping)
            names.add (prefix + name);
    }
    return names;
}

juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    const auto names = expectedParameterNames();
    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter() || names.contains (parameter->getName (100)))
            own.add (parameter);
    return own;
}

Settings randomSettings (juce::AudioPluginInstance& plugin, int seed)
{
    // Drawn in the plug-in's declared order, not the host's listing order (the framework's LV2
    // host lists by URI), so a seed gives the same settings in every format and build.
    juce::Random random (seed);
    Settings settings;
    for (const auto& name : expectedParameterNames())
    {
        auto* parameter = findParameter (plugin, name);
        if (name == kBypassName || parameter == nullptr)
            continue;
        const int steps = parameter->getNumSteps();
        const float value = parameter->isDiscrete() && steps > 1 && steps <= 100
                                ? (float) random.nextInt (steps) / (float) (steps - 1)
                                : (float) random.nextInt (kContinuousGrid + 1) / (float) kContinuousGrid;
        settings.emplace_back (name, value);
    }
    return settings;
}

void applySettings (juce::AudioPluginInstance& plugin, const Settings& settings)
{
    for (const auto& [name, value] : settings)
        setParameter (plugin, name, value);
}
} // namespace plugin_host
