// Writes the LV2 bundle's data next to the plug-in binary, run by the build after linking it:
//   zestbox_lv2_data BUNDLE_DIR BINARY_NAME
// manifest.ttl, dsp.ttl (ports), ui.ttl (the editor) and presets.ttl (the factory presets).
#include "lv2/BundleData.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: zestbox_lv2_data BUNDLE_DIR BINARY_NAME" << std::endl;
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    const juce::String binary (argv[2]);
    ZestboxAudioProcessor processor;

    const std::pair<const char*, juce::String> files[] = {
        { "manifest.ttl", bundle_data::manifest (binary) },
        { "dsp.ttl", bundle_data::plugin (processor) },
        { "ui.ttl", bundle_data::ui() },
        { "presets.ttl", bundle_data::presets() },
    };
    if (! bundle.createDirectory())
    {
        std::cerr << "cannot create " << bundle.getFullPathName() << std::endl;
        return 1;
    }
    for (const auto& [name, text] : files)
    {
        // Rewritten only when different, so an unchanged bundle keeps its file times.
        const auto file = bundle.getChildFile (name);
        if (file.loadFileAsString() != text && ! file.replaceWithText (text, false, false, "\n"))
        {
            std::cerr << "cannot write " << file.getFullPathName() << std::endl;
            return 1;
        }
    }
    return 0;
}
