// Loads a built Zestbox plug-in (VST3 bundle or LV2 bundle) through JUCE's hosting classes and
// checks what a host relies on: it colours audio in both paths, stays finite, passes audio
// unchanged when bypassed, reports latency and restores its state in a second instance.
// Prints one line per check; the exit code is the number of failed checks.
#include "PluginIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

int failures = 0;

void check (bool ok, const juce::String& what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    failures += ok ? 0 : 1;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    if (auto* parameter = findParameter (plugin, name))
        parameter->setValueNotifyingHost (normalised);
    else
        check (false, "parameter \"" + name + "\" exists");
}

/** Runs half a second of a stereo sine through the plug-in; returns the largest difference to
    the input and whether every output sample was finite. */
std::pair<float, bool> runSine (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    float difference = 0.0f;
    bool finite = true;
    for (int block = 0; block < (int) (kRate / 2) / kBlock; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (block * kBlock + i) / kRate));
        juce::AudioBuffer<float> input (buffer);
        plugin.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
            {
                finite = finite && std::isfinite (buffer.getSample (c, i));
                difference = std::max (difference, std::abs (buffer.getSample (c, i) - input.getSample (c, i)));
            }
    }
    return { difference, finite };
}

/** The description of our plug-in among everything a scan finds, preferring the copy inside
    `bundle` when an installed one carries the same identity. Says what it found otherwise. */
std::unique_ptr<juce::PluginDescription> findOurs (juce::AudioPluginFormatManager& formats, const juce::File& bundle,
                                                   const plugin_host::PluginIdentity& identity)
{
    juce::StringArray others;
    std::unique_ptr<juce::PluginDescription> ours;
    for (auto* format : formats.getFormats())
    {
        if (format->getName() != identity.format)
            continue;
        for (auto* description : plugin_host::scan (*format, bundle))
        {
            if (! identity.matches (*description))
                others.add (plugin_host::describe (*description));
            else if (ours == nullptr || description->fileOrIdentifier == bundle.getFullPathName())
                ours = std::make_unique<juce::PluginDescription> (*description);
        }
    }
    if (ours == nullptr)
        check (false, "finds " + identity.describe() + "; found instead: " + (others.isEmpty() ? "nothing" : others.joinIntoString ("; ")));
    return ours;
}

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormatManager& formats, const juce::PluginDescription& description)
{
    juce::String error;
    auto plugin = formats.createPluginInstance (description, kRate, kBlock, error);
    if (plugin != nullptr)
    {
        plugin->enableAllBuses();
        plugin->setPlayConfigDetails (2, 2, kRate, kBlock);
        plugin->prepareToPlay (kRate, kBlock);
        // Latency changes reach a VST3 host through the message thread.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }
    else
        std::cout << "load error: " << error << std::endl;
    return plugin;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zestbox_plugin_host <path to Zestbox.vst3 or Zestbox.lv2>" << std::endl;
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1])));
    const auto identity = plugin_host::PluginIdentity::forBundle (bundle);

    const auto description = findOurs (formats, bundle, identity);
    if (description == nullptr)
        return failures;
    auto plugin = load (formats, *description);
    const auto binary = plugin_host::mappedBinaryInside (bundle);
    check (plugin != nullptr && binary.isNotEmpty(),
           "loads " + plugin_host::describe (*description) + " from " + (binary.isNotEmpty() ? binary : "somewhere outside " + bundle.getFullPathName()));
    if (plugin == nullptr)
        return failures;

    check (plugin->getName() == identity.name, "name is " + identity.name);
    check (plugin->getParameters().size() >= 38, "has its 38 parameters (" + juce::String (plugin->getParameters().size()) + ")");
    const auto [singleDifference, singleFinite] = runSine (*plugin);
    // An LV2 plug-in reports latency through an output port, which it writes while running.
    check (plugin->getLatencySamples() > 0, "reports latency (" + juce::String (plugin->getLatencySamples()) + " samples)");
    check (singleFinite && singleDifference > 0.01f, "colours audio single-band (max change " + juce::String (singleDifference) + ")");

    setParameter (*plugin, "Multiband", 1.0f);
    const auto [multiDifference, multiFinite] = runSine (*plugin);
    check (multiFinite && multiDifference > 0.01f, "colours audio multiband (max change " + juce::String (multiDifference) + ")");

    setParameter (*plugin, "Effect Bypass", 1.0f);
    const auto [bypassDifference, bypassFinite] = runSine (*plugin);
    check (bypassFinite && bypassDifference == 0.0f, "bypass passes audio unchanged");

    setParameter (*plugin, "Drive", 0.25f);
    runSine (*plugin); // an LV2 plug-in takes new control values when it next runs
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    auto second = load (formats, *description);
    check (second != nullptr, "loads a second instance");
    if (second != nullptr)
    {
        second->setStateInformation (state.getData(), (int) state.getSize());
        // An LV2 plug-in hands restored values back to its host while running.
        runSine (*second);
        bool same = true;
        for (const char* name : { "Drive", "Multiband", "Effect Bypass" })
        {
            const float expected = findParameter (*plugin, name)->getValue(), restored = findParameter (*second, name)->getValue();
            if (std::abs (expected - restored) > 1.0e-4f)
                std::cout << "     " << name << ": saved " << expected << ", restored " << restored << std::endl;
            same = same && std::abs (expected - restored) <= 1.0e-4f;
        }
        check (same, "a second instance restores the saved state");
        second->releaseResources();
    }
    plugin->releaseResources();
    return failures;
}
