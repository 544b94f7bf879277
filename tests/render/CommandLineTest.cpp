// The command line as the shell hands it over, including what a process launcher would drop.
#include <gtest/gtest.h>

#include "renderer/CommandLine.h"

TEST (CommandLine, AnEmptyInputNameIsABadCommandLineNotTheCurrentFolder)
{
    // "$UNSET" in a script arrives as an empty argument; taken as a path it is the current folder.
    const auto command = parseCommandLine (juce::StringArray { "", "-o", "out.wav" });
    const auto* error = std::get_if<UsageError> (&command);
    ASSERT_NE (error, nullptr);
    EXPECT_TRUE (error->message.contains ("empty name")) << error->message;
}
