// Prints the README's parameter and preset tables from the processor's own layout and preset
// table, or checks or rewrites them in the README, so the documentation cannot drift from the code.
#include "tools/parameter-table/PresetTable.h"
#include "renderer/ParameterCatalogue.h"
#include "processor/ZestboxAudioProcessor.h"

#include <cstdio>
#include <functional>

namespace
{
/** A generated part of the README, between its two marker lines. */
struct Section
{
    // begin ends with a newline and end does not, so the text between them is whole lines, and a
    // generated table must end with its own newline to match.
    juce::String begin, end;
    std::function<juce::String()> generate;
};

juce::String parameterTable()
{
    ZestboxAudioProcessor processor;
    return markdownTable (foldBands (describeParameters (processor)));
}

const Section kSections[] = {
    { "<!-- parameter table: written by zestbox_parameter_table --write README.md -->\n",
      "<!-- end of parameter table -->", parameterTable },
    { "<!-- preset table: written by zestbox_parameter_table --write README.md -->\n",
      "<!-- end of preset table -->", presetMarkdownTable },
};

// Returns the exit status, so main can report and leave in one statement.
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
        for (const auto& section : kSections)
            std::fputs ((section.generate() + "\n").toRawUTF8(), stdout);
        return 0;
    }
    if (argc != 3 || (mode != "--check" && mode != "--write"))
        return fail ("usage: zestbox_parameter_table [--check|--write README.md]");

    const juce::File readme = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    // An unreadable file loads as empty text, so it is reported below as having no markers.
    auto text = readme.loadFileAsString();
    const auto original = text;
    for (const auto& section : kSections)
    {
        // Searched anew for each section, because replacing an earlier table can shift the later
        // markers.
        const auto begin = text.indexOf (section.begin);
        const auto end = text.indexOf (section.end);
        // A missing end marker gives -1, which is less than any valid begin, so the second test
        // covers it too.
        if (begin < 0 || end < begin)
            return fail (readme.getFullPathName() + " has no markers for \"" + section.begin.trim() + "\"");

        const auto current = text.substring (begin + section.begin.length(), end);
        const auto wanted = section.generate();
        if (current == wanted)
            continue;
        if (mode == "--check")
            return fail ("a generated table in " + readme.getFullPathName()
                         + " differs from the code; run: zestbox_parameter_table --write README.md");
        // Replaces only the text between the markers and keeps both, so the next run finds them
        // again.
        text = text.substring (0, begin + section.begin.length()) + wanted + text.substring (end);
    }

    // Written once, after every section has succeeded, so a missing marker leaves the file as it
    // was. An unchanged text is not written at all. The arguments ask for UTF-8 without a byte
    // order mark and with line endings left alone.
    if (text != original && ! readme.replaceWithText (text, false, false, nullptr))
        return fail ("cannot write " + readme.getFullPathName());
    return 0;
}
