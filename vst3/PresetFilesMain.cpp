// Writes the VST3 factory presets into one folder, run by the build:
//   zestbox_vst3_presets FOLDER
// One .vstpreset per row of the preset table. Its state names only the parameters the preset
// writes, so loading it changes those and leaves the rest as they are, as the editor's preset
// buttons and the LV2 presets do.
#include "processor/FactoryPresets.h"
#include "processor/ZestboxAudioProcessor.h"
#include "vst3/PresetFile.h"

#include <iostream>

namespace
{
juce::MemoryBlock presetState (int sauce, int preset)
{
    ZestboxAudioProcessor processor;
    juce::StringArray written;
    for (const auto& [parameter, value] : processor.writeFactoryPreset (sauce, preset))
        written.add (parameter->paramID);

    auto state = processor.parameters.copyState().createXml();
    for (auto* child = state->getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (! written.contains (child->getStringAttribute ("id")))
            state->removeChildElement (child, true);
        child = next;
    }
    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (*state, data);
    return data;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zestbox_vst3_presets FOLDER" << std::endl;
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << std::endl;
        return 1;
    }

    juce::Array<juce::File> presetFiles;
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
        for (int preset = 0; preset < kPresetsPerSauce; ++preset)
        {
            const auto file = folder.getChildFile (vst3_preset::fileName (sauce, preset));
            const auto data = vst3_preset::file (ZESTBOX_VST3_CLASS_ID, presetState (sauce, preset));
            presetFiles.add (file);
            // Rewritten only when different, so unchanged presets keep their file times.
            juce::MemoryBlock existing;
            if ((! file.loadFileAsData (existing) || existing != data) && ! file.replaceWithData (data.getData(), data.getSize()))
            {
                std::cerr << "cannot write " << file.getFullPathName() << std::endl;
                return 1;
            }
        }

    // A preset renamed or dropped from the table must not be installed from an old build.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
        if (! presetFiles.contains (file))
            file.deleteFile();
    return 0;
}
