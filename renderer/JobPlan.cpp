/*
 * Turns the command line's inputs and its one output name into a list of jobs, each ending up with
 * a resolved target or with the reason it cannot run. planJobs expands the inputs first, then
 * settles whether the output is standard output, a folder or a single file, and last walks the
 * jobs in order. What is wrong with the output as a whole ends planning with a message, while what
 * is wrong with one job stays in that job and leaves the others intact. Folders still to be made
 * are only listed.
 */
#include "renderer/JobPlan.h"

#include <filesystem>
#include <map>
#include <unistd.h>

namespace
{
// Filters folder contents only; a file named directly is taken whatever its extension. The entries
// keep their dot because getFileExtension() returns one.
const juce::StringArray& audioExtensions()
{
    static const juce::StringArray extensions { ".wav", ".wave", ".aif", ".aiff", ".aifc", ".flac" };
    return extensions;
}

// An absolute path comes back unchanged, since getChildFile() joins only relative ones.
juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

/** The path with symbolic links and ".." resolved, so two names of one file compare equal. */
std::string canonicalPath (const juce::File& file)
{
    std::error_code ignored;
    // The weak form also takes a path whose last parts do not exist yet, as a new output's do not.
    return std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), ignored).string();
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    std::error_code ignored;
    // Hard links have different canonical paths, so the second test asks the filesystem; with an
    // error code it gives false instead of throwing when a file is missing.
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
            // A path that does not exist is no directory either, so it becomes a job without an
            // error here.
            jobs.push_back ({ { file, {}, {}, {} }, {} });
            continue;
        }
        // Listing a folder needs read permission, reaching the files in it needs execute.
        if (::access (file.getFullPathName().toRawUTF8(), R_OK | X_OK) != 0)
        {
            jobs.push_back ({ { file, {}, {}, {} }, "cannot open this folder (permission denied)" });
            continue;
        }

        auto found = file.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
        found.sort();
        // If the count has not grown after the loop, the folder gave nothing and gets a job with
        // an error, so it does not vanish silently.
        const auto before = jobs.size();
        for (const auto& child : found)
            if (audioExtensions().contains (child.getFileExtension(), true))
                jobs.push_back ({ { child, {}, {}, {} }, {} });
        if (jobs.size() == before)
            jobs.push_back ({ { file, {}, {}, {} }, "no WAV, AIFF or FLAC files in this folder" });
    }
    return jobs;
}

/** The folder and those of its parents that do not exist yet, outermost first. */
juce::Array<juce::File> missingFoldersOf (const juce::File& folder)
{
    juce::Array<juce::File> missing;
    // Inserting at the front puts parents first: if only /a exists, /a/b/c gives /a/b, then
    // /a/b/c. The root is its own parent, which ends the walk.
    for (auto f = folder; ! f.exists() && f != f.getParentDirectory(); f = f.getParentDirectory())
        missing.insert (0, f);
    return missing;
}

/** Why the job's output may not be written, or nothing. */
juce::String outputProblem (const RenderJob& job, const std::vector<PlannedJob>& jobs, bool force,
                            const juce::Array<juce::File>& missingFolders)
{
    if (job.target.kind == OutputTarget::Kind::standardOutput)
        return {};
    const auto& path = job.target.path;
    // Every job's input is compared, not just this job's own, as an output could destroy what a
    // later job has yet to read. `force` does not lift this.
    for (const auto& other : jobs)
        if (sameFile (path, other.job.input))
            return "the output " + job.output.getFullPathName() + " would overwrite the input "
                   + other.job.input.getFullPathName();
    if (job.target.kind == OutputTarget::Kind::existingFile && ! force)
        return "the output " + job.output.getFullPathName() + " exists (--force replaces it)";
    if (job.target.isStream() && job.format != OutputFormat::wav)
        return "the output " + job.output.getFullPathName() + " is a pipe or device, which gets WAV only";

    // A folder that is merely missing passes; this catches a plain file standing where the folder
    // should be.
    const auto folder = path.getParentDirectory();
    if (! folder.isDirectory() && ! missingFolders.contains (folder) && folder.exists())
        return "the output folder " + folder.getFullPathName() + " is not a folder";
    return {};
}
} // namespace

std::variant<JobPlan, juce::String> planJobs (const juce::StringArray& inputs, const juce::String& output, bool force)
{
    JobPlan plan;
    plan.jobs = expandInputs (inputs);
    auto& jobs = plan.jobs;
    const bool toStandardOutput = output == kStandardOutputName;
    const auto outputFile = toStandardOutput ? juce::File() : resolve (output);
    bool anyFolderInput = false;
    for (const auto& input : inputs)
        anyFolderInput = anyFolderInput || resolve (input).isDirectory();

    // A folder input counts even if it holds a single file, so the meaning of OUT does not depend
    // on how many files are found. A trailing slash asks for a folder that may not exist yet.
    const bool intoFolder = jobs.size() > 1 || anyFolderInput || outputFile.isDirectory() || output.endsWithChar ('/');
    if (toStandardOutput)
    {
        if (intoFolder)
            return juce::String ("-o -: standard output takes one input file only");
        if (isatty (STDOUT_FILENO) != 0)
            return juce::String ("-o -: standard output is a terminal; pipe it into a program or give a file");
    }
    else if (intoFolder)
    {
        if (outputFile.existsAsFile())
            return "-o " + output + ": is a file, but several inputs render into a folder";
        plan.missingFolders = missingFoldersOf (outputFile);
    }
    else if (! formatForName (outputFile.getFileName()))
        return "-o " + output + ": " + unwritableExtensionMessage (outputFile.getFileName());

    // Maps each accepted output to the input that claimed it; the first job in order wins.
    std::map<std::string, juce::File> claimedOutputs;
    for (auto& [job, error] : jobs)
    {
        if (toStandardOutput)
        {
            job.output = juce::File();
            job.target = { OutputTarget::Kind::standardOutput, {} };
            job.format = OutputFormat::wav;
        }
        else
        {
            // The input's extension is dropped, so take.wav and take.flac both lead to take.wav
            // and the second one gets an error below.
            job.output = intoFolder ? outputFile.getChildFile (job.input.getFileNameWithoutExtension() + ".wav") : outputFile;
            job.format = formatForName (job.output.getFileName()).value_or (OutputFormat::wav);
            const auto target = findOutputTarget (job.output);
            // An error from expanding the inputs is kept over a target problem. The target is
            // taken only when the variant holds one.
            if (const auto* problem = std::get_if<juce::String> (&target); problem != nullptr && error.isEmpty())
                error = "the output " + job.output.getFullPathName() + " " + *problem;
            else if (problem == nullptr)
                job.target = std::get<OutputTarget> (target);
        }
        if (error.isNotEmpty())
            continue;

        // The target may lie elsewhere through a symbolic link, so the folders come from its
        // resolved path. This must precede outputProblem(), which reads the list.
        if (! intoFolder && job.target.kind == OutputTarget::Kind::newFile)
            plan.missingFolders = missingFoldersOf (job.target.path.getParentDirectory());
        error = outputProblem (job, jobs, force, plan.missingFolders);

        const auto key = job.target.isStream() ? job.target.path.getFullPathName().toStdString() : canonicalPath (job.target.path);
        if (error.isEmpty() && ! toStandardOutput && ! job.target.isStream() && claimedOutputs.count (key) != 0)
            error = "renders to " + job.output.getFullPathName() + " as " + claimedOutputs[key].getFileName()
                    + " does; rename one of them";
        // A refused job claims nothing, so it cannot block a later one.
        if (error.isEmpty())
            claimedOutputs[key] = job.input;
    }
    return plan;
}
