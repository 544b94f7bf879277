/*
 * Scans once, in the constructor, and keeps at most one matching description; the create calls
 * then make each new instance from that copy. A scan without a match leaves the description null,
 * which the other methods have to allow for.
 */
#include "PluginLoader.h"

#include "HostCheck.h"

#include <iostream>

namespace plugin_host
{
PluginLoader::PluginLoader (const juce::File& bundleToLoad)
    : bundle (bundleToLoad), ourIdentity (PluginIdentity::forBundle (bundleToLoad))
{
    formats.addDefaultFormats();
    // Among everything the scan finds, prefer the copy inside `bundle` when an installed one
    // carries the same identity.
    juce::StringArray others;
    for (auto* format : formats.getFormats())
    {
        if (format->getName() != ourIdentity.format)
            continue;
        for (auto* found : scan (*format, bundle))
        {
            // The first match serves as a fallback, and a later one replaces it only when its path
            // is exactly the bundle's. An LV2 description carries a URI there instead of a path,
            // so for LV2 the first match stays.
            if (! ourIdentity.matches (*found))
                others.add (plugin_host::describe (*found));
            else if (description == nullptr || found->fileOrIdentifier == bundle.getFullPathName())
                description = std::make_unique<juce::PluginDescription> (*found);
        }
    }
    if (description == nullptr)
        check (false, "finds " + ourIdentity.describe() + "; found instead: "
                          + (others.isEmpty() ? juce::String ("nothing") : others.joinIntoString ("; ")));
}

juce::String PluginLoader::describe() const
{
    return description != nullptr ? plugin_host::describe (*description) : ourIdentity.describe();
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createUnprepared()
{
    // The constructor has already reported the failed scan, so this adds no second failed check.
    if (description == nullptr)
        return nullptr;
    juce::String error;
    auto plugin = formats.createPluginInstance (*description, kRate, kBlock, error);
    if (plugin == nullptr)
        check (false, "creates " + describe() + ": " + error);
    return plugin;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::create()
{
    auto plugin = createUnprepared();
    if (plugin != nullptr)
        prepare (*plugin, kRate, kBlock);
    return plugin;
}
} // namespace plugin_host
