/*
 * Reads a command line that must hold exactly one path. The result pairs the path with a status:
 * -1 to go on, 0 once help has been printed, 2 after a refusal; the path is empty in the last two
 * cases.
 */
#include "tools/common/PathArgument.h"

#include <iostream>
#include <vector>

namespace
{
void printUsage (std::ostream& out, const ToolUsage& usage)
{
    out << "usage: " << usage.name << " [--help] " << usage.argument << "\n\n" << usage.description << "\n";
}

PathArgument refuse (const ToolUsage& usage, const std::string& problem)
{
    // Problems go to the error stream, while requested help goes to standard output.
    std::cerr << usage.name << ": " << problem << "\n";
    printUsage (std::cerr, usage);
    return { {}, 2 };
}
} // namespace

PathArgument readPathArgument (int argc, const char* const* argv, const ToolUsage& usage)
{
    std::vector<std::string> paths;
    // Once "--" has been read, everything is a path: "-- -x" gives "-x". A lone "-" is a path
    // anyway.
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument (argv[i]);

        if (! optionsEnded && argument == "--")
            optionsEnded = true;
        else if (! optionsEnded && (argument == "--help" || argument == "-h"))
        {
            printUsage (std::cout, usage);
            return { {}, 0 };
        }
        else if (! optionsEnded && argument.size() > 1 && argument[0] == '-')
            return refuse (usage, "unknown option " + argument);
        else
            paths.push_back (argument);
    }

    if (paths.empty())
        return refuse (usage, std::string ("missing ") + usage.argument);
    if (paths.size() > 1)
        return refuse (usage, "one " + std::string (usage.argument) + " only, got " + std::to_string (paths.size()));

    return { paths.front(), -1 };
}
