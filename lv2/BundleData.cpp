/*
 * Builds the Turtle texts that describe the plugin to LV2 hosts: the manifest, the plugin with its
 * ports, the editor, and the factory presets. Each public function returns one text, put together
 * by plain concatenation on top of the shared prefixes, and writes no file itself. The texts refer
 * to each other by URI and by port symbol, so both come from the same helpers and parameter IDs
 * wherever they appear. Port values come from a live processor: plugin() describes the one it is
 * given, while presets() constructs its own.
 */
#include "lv2/BundleData.h"

#include <charconv>
#include <cmath>

#include "lv2/PortLayout.h"
#include "processor/FactoryPresets.h"

namespace bundle_data
{
namespace
{
using namespace zestbox_lv2;

// Each text starts with this block, because Turtle must see a prefix declared before it is used. A
// text that needs another vocabulary either gets its prefix here or writes the URI in full, as
// ui() does for instance-access.
const char* const kPrefixes = "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                              "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                              "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                              "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
                              "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
                              "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
                              "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                              "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                              "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                              "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                              "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n\n";

using sauce::kNumSauces;

// Nothing is escaped here, so the text must already be valid between angle brackets, without
// spaces for instance.
juce::String uri (const juce::String& text) { return "<" + text + ">"; }

/** A Turtle string literal. */
juce::String quoted (const juce::String& text)
{
    // Backslashes are doubled first; in the other order the backslash put before a quote would
    // itself be doubled and the quote would end the literal early. Only these two characters are
    // handled, so the text must hold no line break.
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

/** A decimal literal, always with a point so Turtle reads it as a number with a fraction. */
juce::String number (float value)
{
    // std::to_chars ignores the locale, so the decimal sign is a point on every system, and it
    // writes the shortest text that reads back as the same float. It adds no terminating zero,
    // hence the length taken from result.ptr.
    char text[32];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    juce::String written (text, (size_t) (result.ptr - text));
    // 20000 comes out as "20000" and becomes "20000.0", and 0.5 stays as it is. 100000 comes out
    // as "1e+05", which is already a Turtle number and gets no point. The value must be finite,
    // since "inf" would turn into "inf.0".
    return written.containsAnyOf (".e") ? written : written + ".0";
}

juce::String inputGroup() { return uri (juce::String (kPluginUri) + ":input_group_1"); }
juce::String outputGroup() { return uri (juce::String (kPluginUri) + ":output_group_1"); }

juce::String presetUri (int sauce, int preset)
{
    // Counted from 1 in the URI: sauce 0, preset 2 gives "/presets/1-3". The manifest announces a
    // preset under this URI and presets() describes it under the same one, so both must go through
    // here.
    return juce::String (kPluginUri) + "/presets/" + juce::String (sauce + 1) + "-" + juce::String (preset + 1);
}

/** "Mayo: 蒜香 (Garlic)": the sauce, the editor's caption and the English name, so that
    every reader can tell a sauce's presets apart. */
juce::String presetLabel (int sauce, int preset)
{
    // The row is read without a check, so the pair must be in the factory table.
    const auto* row = findFactoryPreset (sauce, preset);
    return juce::String (sauce::sauceName (static_cast<sauce::Sauce> (sauce))) + ": "
           + juce::String::fromUTF8 (row->caption) + " (" + row->englishName + ")";
}

// Matches the label exactly; any other label gives an empty string, on which controlPort leaves
// the unit out.
juce::String unitOf (const juce::String& label)
{
    if (label == "dB")
        return "units:db";
    if (label == "%")
        return "units:pc";
    if (label == "Hz")
        return "units:hz";
    return {};
}

// Returns only the inside of a port's brackets, ending in a newline; plugin() adds the brackets
// when it joins the ports. Channel 0 is left and any other is right, which fits a stereo pair.
// Symbols count from 1, so input channel 0 is "audio_in_1".
juce::String audioPort (bool input, int channel)
{
    const auto index = (input ? kFirstAudioIn : kFirstAudioOut) + (std::uint32_t) channel;
    return juce::String ("\t\ta lv2:") + (input ? "InputPort" : "OutputPort") + " , lv2:AudioPort ;\n"
           + "\t\tlv2:index " + juce::String (index) + " ;\n"
           + "\t\tlv2:symbol \"" + (input ? "audio_in_" : "audio_out_") + juce::String (channel + 1) + "\" ;\n"
           + "\t\tlv2:name \"" + (input ? "Audio In " : "Audio Out ") + juce::String (channel + 1) + "\" ;\n"
           + "\t\tpg:group " + (input ? inputGroup() : outputGroup()) + " ;\n"
           + "\t\tlv2:designation " + (channel == 0 ? "pg:left" : "pg:right") + "\n";
}

juce::String controlPort (juce::RangedAudioParameter& parameter, std::uint32_t index)
{
    const auto& range = parameter.getNormalisableRange();
    // getDefaultValue() is normalised to 0..1, while the port's default, minimum and maximum are
    // in the parameter's own units, so it is converted first.
    const float defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    juce::String port = "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
                        "\t\tlv2:index " + juce::String (index) + " ;\n"
                        "\t\tlv2:symbol " + quoted (parameter.paramID) + " ;\n"
                        "\t\tlv2:name " + quoted (parameter.getName (1024)) + " ;\n"
                        "\t\tlv2:default " + number (defaultValue) + " ;\n"
                        "\t\tlv2:minimum " + number (range.start) + " ;\n"
                        "\t\tlv2:maximum " + number (range.end);

    // The text so far ends without a semicolon, so each branch opens with one and a parameter that
    // takes no branch still ends correctly. Toggles and choices are tested first and therefore get
    // no unit.
    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        port << " ;\n\t\tlv2:portProperty lv2:toggled";
    }
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        // One scale point per choice, its value being the choice's index: the third choice is
        // written as 2.0. getText() expects a normalised value, hence the conversion of the index.
        port << " ;\n\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n\t\tlv2:scalePoint";
        // Labelled with the parameter's own texts, the ones other formats show.
        for (int i = 0; i < choice->choices.size(); ++i)
            port << (i == 0 ? " [\n" : " , [\n") << "\t\t\trdfs:label " << quoted (parameter.getText (parameter.convertTo0to1 ((float) i), 1024))
                 << " ;\n\t\t\trdf:value " << number ((float) i) << "\n\t\t]";
    }
    else if (const auto unit = unitOf (parameter.getLabel()); unit.isNotEmpty())
    {
        port << " ;\n\t\tunits:unit " << unit;
    }
    return port + "\n";
}
} // namespace

juce::String manifest (const juce::String& binary)
{
    juce::String text = kPrefixes;
    // The plugin and its editor name the same binary, and seeAlso tells the host which file holds
    // the rest, so the other texts must be stored under exactly these names.
    text << uri (kPluginUri) << "\n\ta lv2:Plugin ;\n\tlv2:binary " << uri (binary) << " ;\n\trdfs:seeAlso <dsp.ttl> .\n\n";
    text << uri (kUiUri) << "\n\ta ui:X11UI ;\n\tlv2:binary " << uri (binary) << " ;\n\trdfs:seeAlso <ui.ttl> .\n";
    for (int sauce = 0; sauce < kNumSauces; ++sauce)
        for (int preset = 0; preset < kPresetsPerSauce; ++preset)
            text << "\n" << uri (presetUri (sauce, preset)) << "\n\ta pset:Preset ;\n\tlv2:appliesTo " << uri (kPluginUri)
                 << " ;\n\trdfs:seeAlso <presets.ttl> .\n";
    return text;
}

juce::String plugin (ZestboxAudioProcessor& processor)
{
    // For "1.4.2" the tokens are 1, 4 and 2, so minor is 4 and micro is 2; the first part is not
    // written. A missing part reads as an empty string and gives 0.
    const auto version = juce::StringArray::fromTokens (JucePlugin_VersionString, ".", "");
    juce::String text = kPrefixes;
    text << inputGroup() << "\n\ta pg:InputGroup , pg:StereoGroup ;\n\tlv2:name \"Input\" ;\n\tlv2:symbol \"input_group_1\" .\n\n";
    text << outputGroup() << "\n\ta pg:OutputGroup , pg:StereoGroup ;\n\tlv2:name \"Output\" ;\n\tlv2:symbol \"output_group_1\" .\n\n";
    text << uri (kPluginUri) << "\n"
         << "\ta lv2:Plugin , lv2:DistortionPlugin , doap:Project ;\n"
         << "\tdoap:name \"Zestbox\" ;\n"
         << "\trdfs:comment \"Stereo saturation with five sauces, single-band or multiband\" ;\n"
         << "\tdoap:license <http://opensource.org/licenses/GPL-3.0> ;\n"
         << "\tdoap:maintainer [\n\t\tfoaf:name \"Zestbox\"\n\t] ;\n"
         << "\tlv2:minorVersion " << version[1].getIntValue() << " ;\n"
         << "\tlv2:microVersion " << version[2].getIntValue() << " ;\n"
         << "\tlv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options , bufs:boundedBlockLength ;\n"
         << "\topts:supportedOption bufs:maxBlockLength , bufs:nominalBlockLength ;\n"
         << "\tlv2:extensionData state:interface ;\n"
         << "\tui:ui " << uri (kUiUri) << " ;\n"
         << "\tpg:mainInput " << inputGroup() << " ;\n"
         << "\tpg:mainOutput " << outputGroup() << " ;\n"
         << "\tlv2:port [\n";

    juce::StringArray ports;
    for (int channel = 0; channel < (int) kNumChannels; ++channel)
        ports.add (audioPort (true, channel));
    for (int channel = 0; channel < (int) kNumChannels; ++channel)
        ports.add (audioPort (false, channel));

    const auto& parameters = processor.getParameters();
    // Control indices follow a parameter's position in the whole list, and the layout is sized by
    // that same count. Inserting or moving a parameter therefore shifts the index of those after
    // it.
    const PortLayout layout { (std::uint32_t) parameters.size() };
    for (int i = 0; i < parameters.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]))
            ports.add (controlPort (*ranged, kFirstControl + (std::uint32_t) i));

    // The latency is the same at every rate; the range around it is only for hosts that draw
    // the port, and a host's slider needs a minimum below its maximum.
    static_assert (ZestboxAudioProcessor::kLatencySamples > 0 && ZestboxAudioProcessor::kLatencySamples < 64);
    // The maximum is the bound used in the assertion above, so the two must change together.
    ports.add ("\t\ta lv2:OutputPort , lv2:ControlPort ;\n"
               "\t\tlv2:index " + juce::String (layout.latency()) + " ;\n"
               "\t\tlv2:symbol \"latency\" ;\n"
               "\t\tlv2:name \"Latency\" ;\n"
               "\t\tlv2:designation lv2:latency ;\n"
               "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer , pprop:notOnGUI ;\n"
               "\t\tunits:unit units:frame ;\n"
               "\t\tlv2:minimum 0.0 ;\n"
               "\t\tlv2:maximum 64.0\n");
    // The host's own bypass switch; see ZestboxAudioProcessor::setHostBypass.
    ports.add ("\t\ta lv2:InputPort , lv2:ControlPort ;\n"
               "\t\tlv2:index " + juce::String (layout.enabled()) + " ;\n"
               "\t\tlv2:symbol \"enabled\" ;\n"
               "\t\tlv2:name \"Enabled\" ;\n"
               "\t\tlv2:designation lv2:enabled ;\n"
               "\t\tlv2:portProperty lv2:toggled , pprop:notOnGUI ;\n"
               "\t\tlv2:default 1.0 ;\n"
               "\t\tlv2:minimum 0.0 ;\n"
               "\t\tlv2:maximum 1.0\n");
    // The opening bracket of the first port is already in the text; the separator closes one port
    // and opens the next, and the end closes the last.
    text << ports.joinIntoString ("\t] , [\n") << "\t] .\n";
    return text;
}

juce::String ui()
{
    juce::String text = kPrefixes;
    text << uri (kUiUri) << "\n"
         << "\tlv2:requiredFeature ui:idleInterface , ui:parent ;\n"
         << "\tlv2:optionalFeature ui:resize , ui:touch , ui:noUserResize , <http://lv2plug.in/ns/ext/instance-access> ,\n"
         << "\t\turid:map , opts:options ;\n"
         << "\topts:supportedOption ui:scaleFactor ;\n"
         << "\tlv2:extensionData ui:idleInterface , ui:resize , opts:interface .\n";
    return text;
}

juce::String presets()
{
    juce::String text = kPrefixes;
    for (int sauce = 0; sauce < kNumSauces; ++sauce)
    {
        for (int preset = 0; preset < kPresetsPerSauce; ++preset)
        {
            // A fresh processor for each preset starts from the defaults, so no parameter value
            // set for one preset carries over into the next.
            ZestboxAudioProcessor processor;
            text << uri (presetUri (sauce, preset)) << "\n\ta pset:Preset ;\n\tlv2:appliesTo " << uri (kPluginUri) << " ;\n"
                 << "\trdfs:label " << quoted (presetLabel (sauce, preset)) << " ;\n"
                 << "\tlv2:port";
            bool first = true;
            // Ports are named by parameter ID, the symbol controlPort gives them, which is how a
            // host finds the port a value belongs to. At least one pair is needed, because
            // "lv2:port" is already written.
            for (const auto& [parameter, value] : processor.writeFactoryPreset (sauce, preset))
            {
                text << (first ? " [\n" : " , [\n") << "\t\tlv2:symbol " << quoted (parameter->paramID) << " ;\n\t\tpset:value "
                     << number (value) << "\n\t]";
                first = false;
            }
            text << " .\n\n";
        }
    }
    return text;
}
} // namespace bundle_data
