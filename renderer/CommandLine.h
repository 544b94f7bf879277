#pragma once

#include "renderer/RenderOptions.h"

#include <variant>

/** What the command line asks the program to do. */
struct ShowHelp {};
struct ShowVersion {};
struct ShowList {};
struct UsageError
{
    juce::String message;
};
using Command = std::variant<RenderOptions, ShowHelp, ShowVersion, ShowList, UsageError>;

/** Reads the arguments (without the program name). Checks the shape of every option; the
    parameter steps themselves are checked against the processor later. */
Command parseCommandLine (const juce::StringArray& arguments);

juce::String helpText();
