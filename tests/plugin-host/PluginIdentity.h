// Which plug-in is ours, and where a scan found it. A host's scan lists every plug-in of its
// search paths (the LV2 format adds all of the system's), so the check picks by identity.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace plugin_host
{
/** Our identity in one format: LV2 by URI; VST3 by name and the unique id the framework derives
    from the component's class id. */
struct PluginIdentity
{
    juce::String format;
    juce::String name;
    juce::String lv2Uri;
    int vst3UniqueId = 0;

    static PluginIdentity forBundle (const juce::File& bundle);
    bool matches (const juce::PluginDescription& description) const;
    juce::String describe() const;
};

/** "Zestbox (VST3, id 0x1234abcd)", "Zestbox (LV2, https://...)". */
juce::String describe (const juce::PluginDescription& description);

/** Everything the format finds in the bundle's folder and its default locations. */
juce::OwnedArray<juce::PluginDescription> scan (juce::AudioPluginFormat& format, const juce::File& bundle);

/** Every shared object mapped into this process. */
juce::StringArray mappedSharedObjects();

/** The shared object mapped into this process from inside `bundle`, or an empty
    string: proves which copy of a plug-in was loaded when several carry the same identity. */
juce::String mappedBinaryInside (const juce::File& bundle);
} // namespace plugin_host
