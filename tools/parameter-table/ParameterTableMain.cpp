// Prints the README's parameter table from the processor's own layout, or checks or rewrites the
// table in the README, so the documentation cannot drift from the code.
#include "tools/render/ParameterCatalogue.h"
#include "processor/ZestboxAudioProcessor.h"

#include <cstdio>

namespace
{
const juce::String kBegin = "<!-- parameter table: written by zestbox_parameter_table --write README.md -->\n";
const juce::String kEnd = "<!-- end of parameter table -->";

juce::String generatedTable()
{
    ZestboxAudioProcessor processor;
    return markdownTable (foldBands (describeParameters (processor)));
}

int fail (const juce::String& message)
{
    std::fprintf (stderr, "zestbox_parameter_table: %s\n", message.toRawUTF8());
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI runtime;
    const juce::String mode = argc > 1 ? argv[1] : "";
    if (argc == 1)
    {
        std::fputs (generatedTable().toRawUTF8(), stdout);
        return 0;
    }
    if (argc != 3 || (mode != "--check" && mode != "--write"))
        return fail ("usage: zestbox_parameter_table [--check|--write README.md]");

    const juce::File readme = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    const auto text = readme.loadFileAsString();
    const auto begin = text.indexOf (kBegin);
    const auto end = text.indexOf (kEnd);
    if (begin < 0 || end < begin)
        return fail (readme.getFullPathName() + " has no parameter table markers");

    const auto current = text.substring (begin + kBegin.length(), end);
    const auto wanted = generatedTable();
    if (mode == "--check")
    {
        if (current == wanted)
            return 0;
        return fail ("the parameter table in " + readme.getFullPathName()
                     + " differs from the layout; run: zestbox_parameter_table --write README.md");
    }

    if (current != wanted && ! readme.replaceWithText (text.substring (0, begin + kBegin.length()) + wanted + text.substring (end), false, false, nullptr))
        return fail ("cannot write " + readme.getFullPathName());
    return 0;
}
