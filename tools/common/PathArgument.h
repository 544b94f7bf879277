#pragma once

#include <string>

/** How a headless tool introduces itself in its --help text and its error messages. */
struct ToolUsage
{
    const char* name;        // "zestbox_gallery"
    const char* argument;    // "<output.png>"
    const char* description; // what the tool does, one or more lines
};

/** The one path a headless tool takes, or the status it should exit with at once. */
struct PathArgument
{
    std::string path;
    int exitStatus = -1; // -1: go on with path

    bool shouldExit() const { return exitStatus >= 0; }
};

/** Reads the command line of a tool that takes exactly one path. --help (or -h) prints the usage
    to stdout and exits 0. Any other argument that starts with '-' is an unknown option, and a
    missing or second path is a mistake: both print a line and the usage to stderr and exit 2, so
    a mistyped option never becomes a file name. "--" ends the options, for a path beginning
    with '-'. */
PathArgument readPathArgument (int argc, const char* const* argv, const ToolUsage& usage);
