// Loads the built Zestbox plug-ins (VST3 and LV2 bundles) through JUCE's hosting classes and
// checks what a host relies on, as strictly as plug-in validators do.
//   zestbox_plugin_host BUNDLE                   every check of one format
//   zestbox_plugin_host --compare VST3 LV2       the two formats against each other
//   zestbox_plugin_host --editor BUNDLE          the editor while audio runs (needs a display)
//   zestbox_plugin_host --saved-state BUNDLE FILE   a state saved by an earlier build restores its sound
//   zestbox_plugin_host --save-state BUNDLE FILE    saves such a state (how the fixtures were made)
//   zestbox_plugin_host --vst3-presets VST3 FOLDER RENDERER   the VST3 preset files against zestbox-render
//   zestbox_plugin_host --cost LV2 [URI...]      CPU cost of ours and other installed LV2 plug-ins
// Prints one line per check; the exit code is the number of failed checks.
#include "BareDisplay.h"
#include "Checks.h"
#include "HostCheck.h"
#include "PluginCost.h"

#include <iostream>

int main (int argc, char** argv)
{
    const bool editorCheck = argc == 3 && juce::String (argv[1]) == "--editor";
    if (editorCheck)
        plugin_host::createWindowManagerAtoms();
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto bundle = [&] (int index) {
        return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[index]));
    };

    if (argc == 2)
    {
        plugin_host::PluginLoader loader (bundle (1));
        if (loader.found())
        {
            plugin_host::checkBasics (loader);
            plugin_host::checkStrictly (loader);
        }
    }
    else if (argc == 4 && juce::String (argv[1]) == "--compare")
    {
        plugin_host::PluginLoader vst3 (bundle (2)), lv2 (bundle (3));
        if (vst3.found() && lv2.found())
            plugin_host::compareFormats (vst3, lv2);
    }
    else if (editorCheck)
    {
        plugin_host::PluginLoader loader (bundle (2));
        if (loader.found())
        {
            plugin_host::checkEditorWhileAudioRuns (loader);
            plugin_host::checkRestoreAfterEditorMoves (loader);
            plugin_host::checkEditorScale (loader);
        }
    }
    else if (argc == 4 && (juce::String (argv[1]) == "--saved-state" || juce::String (argv[1]) == "--save-state"))
    {
        plugin_host::PluginLoader loader (bundle (2));
        if (! loader.found())
            return plugin_host::failureCount();
        if (juce::String (argv[1]) == "--save-state")
            return plugin_host::saveFixtureState (loader, bundle (3)) ? 0 : 1;
        plugin_host::checkSavedState (loader, bundle (3));
    }
    else if (argc == 5 && juce::String (argv[1]) == "--vst3-presets")
    {
        plugin_host::PluginLoader loader (bundle (2));
        if (loader.found())
            plugin_host::checkVst3Presets (loader, bundle (3), bundle (4));
    }
    else if (argc >= 3 && juce::String (argv[1]) == "--cost")
    {
        juce::StringArray uris { ZESTBOX_LV2_URI };
        for (int i = 3; i < argc; ++i)
            uris.add (argv[i]);
        plugin_host::reportCost (bundle (2), uris);
    }
    else
    {
        std::cerr << "usage: zestbox_plugin_host <Zestbox.vst3 or Zestbox.lv2>\n"
                     "       zestbox_plugin_host --compare <Zestbox.vst3> <Zestbox.lv2>\n"
                     "       zestbox_plugin_host --editor <Zestbox.vst3 or Zestbox.lv2>\n"
                     "       zestbox_plugin_host --saved-state|--save-state <Zestbox.vst3 or Zestbox.lv2> <file>\n"
                     "       zestbox_plugin_host --vst3-presets <Zestbox.vst3> <preset folder> <zestbox-render>\n"
                     "       zestbox_plugin_host --cost <Zestbox.lv2> [LV2 plug-in URI...]"
                  << std::endl;
        return 2;
    }
    return plugin_host::failureCount();
}
