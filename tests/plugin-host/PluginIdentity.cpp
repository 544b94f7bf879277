/*
 * Works out which plug-in a bundle should hold, scans for candidates and compares them with that
 * expectation. The bundle's extension picks the format, and the format decides which fields count:
 * the URI alone for LV2, the name plus a folded class id for VST3. Identity cannot tell two copies
 * of the same plug-in apart, so the last two functions read the process's memory map to learn
 * which file was loaded.
 */
#include "PluginIdentity.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace plugin_host
{
namespace
{
// The casts to unsigned keep a negative char from spreading its sign over the other bytes. The
// first character lands highest: "Abcd" gives 0x41626364. `code` must have four readable bytes.
juce::uint32 fourCharCode (const char* code)
{
    return ((juce::uint32) (juce::uint8) code[0] << 24) | ((juce::uint32) (juce::uint8) code[1] << 16)
           | ((juce::uint32) (juce::uint8) code[2] << 8) | (juce::uint32) (juce::uint8) code[3];
}

/** The framework's VST3 wrapper names its component class {ABCDEF01, 9182FAEB, manufacturer
    code, plug-in code}; its host folds the four words into PluginDescription::uniqueId. */
int vst3UniqueIdOf (const char* manufacturerCode, const char* pluginCode)
{
    // Unsigned, because the sums overflow and have to wrap. After two words the hash is 0xABCDEF01
    // * 31 + 0x9182FAEB, which wraps to 0x5F72EC0A.
    juce::uint32 hash = 0;
    for (const auto word : { 0xABCDEF01u, 0x9182FAEBu, fourCharCode (manufacturerCode), fourCharCode (pluginCode) })
        hash = hash * 31 + word;
    return (int) hash;
}
} // namespace

PluginIdentity PluginIdentity::forBundle (const juce::File& bundle)
{
    PluginIdentity identity;
    identity.format = bundle.hasFileExtension (".lv2") ? "LV2" : "VST3";
    identity.name = ZESTBOX_PLUGIN_NAME;
    identity.lv2Uri = ZESTBOX_LV2_URI;
    identity.vst3UniqueId = vst3UniqueIdOf (ZESTBOX_MANUFACTURER_CODE, ZESTBOX_PLUGIN_CODE);
    return identity;
}

bool PluginIdentity::matches (const juce::PluginDescription& description) const
{
    // The format goes first because fileOrIdentifier holds a URI for LV2 but a path for VST3.
    if (description.pluginFormatName != format)
        return false;
    if (format == "LV2")
        return description.fileOrIdentifier == lv2Uri;
    return description.name == name && description.uniqueId == vst3UniqueId;
}

juce::String PluginIdentity::describe() const
{
    return format == "LV2" ? name + " (LV2, " + lv2Uri + ")"
                           : name + " (VST3, id 0x" + juce::String::toHexString (vst3UniqueId) + ")";
}

juce::String describe (const juce::PluginDescription& description)
{
    if (description.pluginFormatName == "LV2")
        return description.name + " (LV2, " + description.fileOrIdentifier + ")";
    return description.name + " (" + description.pluginFormatName + ", id 0x"
           + juce::String::toHexString (description.uniqueId) + ", " + description.fileOrIdentifier + ")";
}

juce::OwnedArray<juce::PluginDescription> scan (juce::AudioPluginFormat& format, const juce::File& bundle)
{
    // The LV2 format has read its default locations already; reading them again only repeats
    // lilv's warnings.
    juce::FileSearchPath paths;
    if (format.getName() != "LV2")
        paths = format.getDefaultLocationsToSearch();
    // A bundle is found as an entry of the folder that holds it, so its neighbours are listed too.
    paths.addIfNotAlreadyThere (bundle.getParentDirectory());
    juce::OwnedArray<juce::PluginDescription> found;
    for (const auto& identifier : format.searchPathsForPlugins (paths, false, false))
        format.findAllTypesForFile (found, identifier);
    return found;
}

juce::StringArray mappedSharedObjects()
{
    juce::StringArray paths;
    std::ifstream maps ("/proc/self/maps");
    for (std::string line; std::getline (maps, line);)
    {
        // The path is the last field of a map line, so everything from the first " /" on belongs
        // to it, spaces included; lines without a path give an empty string. A library has a line
        // for each mapped segment, hence the duplicate check below.
        const auto path = juce::String (line).fromFirstOccurrenceOf (" /", true, false).trim();
        if (path.endsWith (".so"))
            paths.addIfNotAlreadyThere (path);
    }
    return paths;
}

juce::String mappedBinaryInside (const juce::File& bundle)
{
    // The process maps the file by its real path, whatever links led to it.
    char resolved[PATH_MAX];
    if (realpath (bundle.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    // The slash keeps "/a/X.vst3" from matching "/a/X.vst3.old/x.so".
    const auto folder = juce::String (resolved) + "/";
    for (const auto& path : mappedSharedObjects())
        if (path.startsWith (folder))
            return path;
    return {};
}
} // namespace plugin_host
