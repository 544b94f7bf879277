/*
 * Draws a text progress bar on standard error and takes it away before other output. The barShown
 * flag links the methods: show sets it, and clear erases only when it is set.
 */
#include "renderer/TerminalProgress.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
constexpr int kBarWidth = 30;
}

TerminalProgress::TerminalProgress (bool shouldDraw) : enabled (shouldDraw) {}

bool TerminalProgress::standardErrorIsTerminal()
{
    const char* term = std::getenv ("TERM");
    return isatty (STDERR_FILENO) != 0 && term != nullptr && juce::String (term) != "dumb";
}

void TerminalProgress::show (float fraction, int filesDone, int filesTotal)
{
    if (! enabled)
        return;
    // A fraction of 0.5 fills 15 of the 30 places; values outside 0 to 1 are clamped.
    const auto filled = juce::jlimit (0, kBarWidth, (int) (fraction * kBarWidth));
    const auto bar = juce::String::repeatedString ("#", filled) + juce::String::repeatedString ("-", kBarWidth - filled);
    // The carriage return starts over on the same line, and the closing escape sequence erases
    // what a longer earlier line left behind.
    std::fprintf (stderr, "\r[%s] %3d%%  %d of %d files done\033[K", bar.toRawUTF8(),
                  juce::jlimit (0, 100, (int) (fraction * 100.0f)), filesDone, filesTotal);
    std::fflush (stderr);
    barShown = true;
}

void TerminalProgress::clear()
{
    if (barShown)
    {
        std::fputs ("\r\033[K", stderr);
        std::fflush (stderr);
        barShown = false;
    }
}

void TerminalProgress::printLine (const juce::String& text, bool toStandardError)
{
    // The erase is flushed to standard error before the text goes out, even when that goes to
    // standard output. The bar returns with the next call to show.
    clear();
    auto* stream = toStandardError ? stderr : stdout;
    std::fprintf (stream, "%s\n", text.toRawUTF8());
    std::fflush (stream);
}
