/*
 * Walks from the given path along its symbolic links, one lstat call per step, until it meets
 * something that is no link. What stands there becomes a target to write, or a message saying why
 * it cannot be. The messages begin with a verb ("is a folder", "cannot be written"), so the caller
 * has to put the name in front.
 */
#include "renderer/OutputTarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The limit the kernel itself puts on a chain of links.
constexpr int kMostLinksFollowed = 40;

juce::String readLink (const juce::File& link)
{
    char target[PATH_MAX];
    // readlink adds no terminating zero, so its returned length bounds the text. A failure becomes
    // an empty string, which findOutputTarget takes as the error.
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
    if (length < 0)
        return {};
    return juce::String::fromUTF8 (target, (int) length);
}
} // namespace

juce::String describeFileKind (unsigned int mode)
{
    if (S_ISREG (mode))
        return "a file";
    if (S_ISLNK (mode))
        return "a symbolic link";
    if (S_ISDIR (mode))
        return "a folder";
    if (S_ISFIFO (mode))
        return "a pipe";
    if (S_ISCHR (mode))
        return "a character device";
    if (S_ISBLK (mode))
        return "a block device";
    if (S_ISSOCK (mode))
        return "a socket";
    return "something other than a file";
}

juce::String systemMessage (int errorNumber)
{
    return juce::String::fromUTF8 (std::strerror (errorNumber));
}

std::variant<OutputTarget, juce::String> findOutputTarget (const juce::File& given)
{
    auto path = given;
    // Forty-one looks: the given path and up to 40 link targets, so the file at the end of a
    // 40-link chain is still examined.
    for (int links = 0; links <= kMostLinksFollowed; ++links)
    {
        struct stat info {};
        if (::lstat (path.getFullPathName().toRawUTF8(), &info) != 0)
        {
            // lstat also reports ENOENT when a folder on the way is missing, so newFile does not
            // promise that the parent folder exists.
            if (errno == ENOENT)
                return OutputTarget { OutputTarget::Kind::newFile, path };
            if (errno == EACCES)
                return juce::String ("cannot be written (permission denied)");
            return "cannot be reached (" + systemMessage (errno) + ")";
        }

        if (S_ISLNK (info.st_mode))
        {
            const auto target = readLink (path);
            if (target.isEmpty())
                return "links to a name that cannot be read (" + systemMessage (errno) + ")";
            // A relative link is read from the folder that holds it.
            path = path.getParentDirectory().getChildFile (target);
            continue;
        }
        if (S_ISREG (info.st_mode))
            return OutputTarget { OutputTarget::Kind::existingFile, path };
        if (S_ISFIFO (info.st_mode) || S_ISCHR (info.st_mode))
            return OutputTarget { OutputTarget::Kind::stream, path };

        // The path is added only when links led away from the name the user gave.
        const auto where = path == given ? juce::String() : " (" + path.getFullPathName() + ")";
        return "is " + describeFileKind (info.st_mode) + where + "; only a file, a pipe or a character device can be written";
    }
    return juce::String ("is a loop of symbolic links");
}
