#pragma once

#include <juce_core/juce_core.h>

/** One progress bar line on standard error, redrawn in place. Lines printed through it clear
    the bar first, so bar and messages never mix. Draws nothing when disabled. */
class TerminalProgress
{
public:
    explicit TerminalProgress (bool enabled);

    /** Whether standard error is a terminal that can show a bar. */
    static bool standardErrorIsTerminal();

    void show (float fraction, int filesDone, int filesTotal);
    void printLine (const juce::String& text, bool toStandardError);
    void clear();

private:
    bool enabled;
    bool barShown = false;
};
