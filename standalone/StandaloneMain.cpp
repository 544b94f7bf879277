// The Standalone application's entry point. --help and --version answer on the terminal and
// exit before the framework starts, so they need no display and no audio device; any other
// command line starts the framework's standalone application, which ignores its arguments.
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstring>

juce::JUCEApplicationBase* juce_CreateApplication(); // defined by the framework's standalone wrapper

namespace
{
constexpr const char* kHelp = R"(Usage: zestbox [--help | --version]

Starts Zestbox, the stereo saturation effect, as an application of its own: the
pixel editor in a window, the sound from an audio input coloured and played to
an output, through ALSA or JACK. The Options button opens the audio settings,
saves or loads the current state and sets the editor's zoom (100, 200 or 300 %,
also on a right-click on the editor's background). The last sound and the audio
device are kept in ~/.config/Zestbox.settings for the next start, the zoom in
~/.config/Zestbox/editor.settings. Other arguments are ignored.

Options:
  -h, --help   show this help and exit
  --version    show the version and exit

zestbox-render colours audio files with the same processor from a terminal.
Zestbox is free software under the GNU General Public License, version 3.
)";

bool is (const char* argument, const char* option)
{
    return std::strcmp (argument, option) == 0;
}
} // namespace

extern "C" int main (int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        if (is (argv[i], "-h") || is (argv[i], "--help"))
        {
            std::fputs (kHelp, stdout);
            return 0;
        }
        if (is (argv[i], "--version"))
        {
            std::printf ("zestbox %s\n", JucePlugin_VersionString);
            return 0;
        }
    }
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
