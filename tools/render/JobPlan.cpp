/*
 * Turns the input paths and the output path into render jobs. Folders are expanded first, then the
 * output is taken as a file or a folder, then each job gets its output and is checked. A problem
 * with the output folder stops the whole plan with a message, while a problem with one job is
 * stored in that job and leaves the others usable.
 */
#include "tools/render/JobPlan.h"

#include <filesystem>
#include <map>

namespace
{
const juce::StringArray& audioExtensions()
{
    static const juce::StringArray extensions { ".wav", ".wave", ".aif", ".aiff", ".aifc", ".flac" };
    return extensions;
}

juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

/** The path with symbolic links and ".." resolved, so two names of one file compare equal. */
std::string canonicalPath (const juce::File& file)
{
    std::error_code ignored;
    // The weak form also accepts a path whose last parts do not exist yet, as an output usually
    // does not.
    return std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), ignored).string();
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    std::error_code ignored;
    // equivalent also catches hard links, whose paths differ. It gives false when a file is
    // missing.
    return canonicalPath (a) == canonicalPath (b)
           || std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), ignored);
}

/** Each input, with a folder replaced by its audio files in name order. */
std::vector<PlannedJob> expandInputs (const juce::StringArray& inputs)
{
    std::vector<PlannedJob> jobs;
    for (const auto& input : inputs)
    {
        const auto file = resolve (input);
        if (! file.isDirectory())
        {
            jobs.push_back ({ { file, {} }, {} });
            continue;
        }

        auto found = file.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
        // Sorted because a directory listing has no guaranteed order.
        found.sort();
        const auto before = jobs.size();
        for (const auto& child : found)
            if (audioExtensions().contains (child.getFileExtension(), true))
                jobs.push_back ({ { child, {} }, {} });
        // An empty folder still yields a job, so it is reported rather than dropped.
        if (jobs.size() == before)
            jobs.push_back ({ { file, {} }, "no WAV, AIFF or FLAC files in this folder" });
    }
    return jobs;
}
} // namespace

std::variant<std::vector<PlannedJob>, juce::String> planJobs (const juce::StringArray& inputs,
                                                              const juce::String& output, bool force)
{
    auto jobs = expandInputs (inputs);
    const auto outputFile = resolve (output);
    bool anyFolderInput = false;
    for (const auto& input : inputs)
        anyFolderInput = anyFolderInput || resolve (input).isDirectory();

    // A folder input counts even if it holds one file. The slash is tested on the text as typed,
    // so "out/" can name a folder that does not exist yet.
    const bool intoFolder = jobs.size() > 1 || anyFolderInput || outputFile.isDirectory() || output.endsWithChar ('/');
    if (intoFolder)
    {
        if (outputFile.existsAsFile())
            return "-o " + output + ": is a file, but several inputs render into a folder";
        if (const auto created = outputFile.createDirectory(); created.failed())
            return "-o " + output + ": cannot create the folder: " + created.getErrorMessage();
    }

    std::map<std::string, juce::File> claimedOutputs;
    for (auto& [job, error] : jobs)
    {
        job.output = intoFolder ? outputFile.getChildFile (job.input.getFileNameWithoutExtension() + ".wav") : outputFile;
        if (error.isNotEmpty())
            continue;

        // Compares with every input, including later ones and the job's own, and force does not
        // lift this.
        for (const auto& other : jobs)
            if (sameFile (job.output, other.job.input))
                error = "the output " + job.output.getFullPathName() + " would overwrite the input "
                        + other.job.input.getFullPathName();

        // drums.wav and drums.aif would both render to drums.wav in a folder; the second is
        // refused, even with force.
        const auto key = canonicalPath (job.output);
        if (error.isEmpty() && claimedOutputs.count (key) != 0)
            error = "renders to " + job.output.getFullPathName() + " as " + claimedOutputs[key].getFileName()
                    + " does; rename one of them";
        else if (error.isEmpty() && job.output.exists() && ! force)
            error = "the output " + job.output.getFullPathName() + " exists (--force replaces it)";
        else if (error.isEmpty() && ! job.output.getParentDirectory().isDirectory())
            error = "the output folder " + job.output.getParentDirectory().getFullPathName() + " does not exist";
        else if (error.isEmpty() && job.output.isDirectory())
            error = "the output " + job.output.getFullPathName() + " is a folder";

        // Only an accepted job claims its output, so a refused one does not block a later job.
        if (error.isEmpty())
            claimedOutputs[key] = job.input;
    }
    return jobs;
}
