// Finds our plug-in among everything a host's scan lists and creates instances of it.
#pragma once

#include "PluginIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace plugin_host
{
class PluginLoader
{
public:
    /** Scans for the bundle's format; reports with a check line what it found. */
    explicit PluginLoader (const juce::File& bundle);

    bool found() const { return description != nullptr; }
    const PluginIdentity& identity() const { return ourIdentity; }
    const juce::File& bundleFile() const { return bundle; }
    juce::String describe() const;

    /** A new instance, prepared for stereo at the host check's rate and block size; null (and
        a failed check) when it cannot be created. */
    std::unique_ptr<juce::AudioPluginInstance> create();
    /** A new instance as the format creates it, nothing prepared. */
    std::unique_ptr<juce::AudioPluginInstance> createUnprepared();

private:
    juce::File bundle;
    PluginIdentity ourIdentity;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::PluginDescription> description;
};
} // namespace plugin_host
