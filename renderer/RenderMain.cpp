// zestbox-render: colours audio files from the command line with the plug-in's own processor.
#include "renderer/CommandLine.h"
#include "renderer/FileRenderer.h"
#include "renderer/JobPlan.h"
#include "renderer/Listing.h"
#include "renderer/ParallelRunner.h"
#include "renderer/SoundSettings.h"
#include "renderer/TerminalProgress.h"

#include <csignal>
#include <cstdio>
#include <thread>

namespace
{
// At least one file failed, in planning or in rendering; others may have been written.
constexpr int kExitFilesFailed = 1;
// The command line, a sound option, the job plan or an output folder was refused, so no rendering
// began.
constexpr int kExitUsage = 2;
// The shell convention for a program ended by a signal: 128 plus SIGINT's number, 2.
constexpr int kExitInterrupted = 130;

// Set by the signal handler, passed to each renderFile call, and read once more at the end to
// choose the exit code.
std::atomic<bool> interrupted { false };

extern "C" void onInterrupt (int)
{
    // Little is allowed inside a signal handler, so it just sets the flag and leaves the winding
    // down to the normal code path.
    interrupted.store (true);
    std::signal (SIGINT, SIG_DFL); // a second Ctrl-C ends at once
}

void printError (const juce::String& message)
{
    std::fprintf (stderr, "zestbox-render: %s\n", message.toRawUTF8());
}

/** Removes those of the folders that are empty. They are listed outermost first, so walking
    back empties an inner folder before its parent is looked at. */
void removeEmptyFolders (const juce::Array<juce::File>& folders)
{
    for (int i = folders.size(); --i >= 0;)
        if (folders[i].isDirectory() && folders[i].getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0)
            folders[i].deleteFile();
}

// Sound options and the job plan are settled before any folder is made, so a mistake in either
// returns without creating one here.
int renderAll (const RenderOptions& options)
{
    // This one processor is passed to the renderFile calls on all the worker threads; nothing in
    // this function changes it once they have started.
    ZestboxAudioProcessor sound;
    if (const auto problem = applySoundOptions (sound, options.stateFile, options.steps); problem.isNotEmpty())
    {
        printError (problem);
        return kExitUsage;
    }

    auto planned = planJobs (options.inputs, options.output, options.force);
    if (const auto* problem = std::get_if<juce::String> (&planned))
    {
        printError (*problem);
        return kExitUsage;
    }
    const auto& plan = std::get<JobPlan> (planned);
    const auto& jobs = plan.jobs;

    TerminalProgress progressBar (! options.quiet && TerminalProgress::standardErrorIsTerminal());
    int failures = 0;
    // Positions in `jobs` of those without a planning error. The parallel run counts through this
    // list, so its index i means jobs[runnable[i]] but reports[i] and progress[i]. With jobs 0, 1,
    // 2 and an error in 1, the list is {0, 2} and i = 1 is job 2.
    std::vector<int> runnable;
    for (int i = 0; i < (int) jobs.size(); ++i)
    {
        if (jobs[(size_t) i].error.isEmpty())
            runnable.push_back (i);
        else
        {
            printError (jobs[(size_t) i].job.input.getFullPathName() + ": " + jobs[(size_t) i].error);
            ++failures;
        }
    }

    // When every job failed in planning, no folder is made at all.
    const bool anyRunnable = ! runnable.empty();
    if (anyRunnable)
        for (const auto& folder : plan.missingFolders)
            if (const auto made = folder.createDirectory(); made.failed())
            {
                printError ("-o " + options.output + ": cannot make the folder " + folder.getFullPathName() + ": "
                            + made.getErrorMessage());
                // Takes back the folders made before the one that failed.
                removeEmptyFolders (plan.missingFolders);
                return kExitUsage;
            }

    // With -o - the audio owns standard output, so the summary lines go to standard error.
    const bool audioOnStandardOutput = options.output == kStandardOutputName;
    const RenderSettings settings { options.blockSize, options.pcm24, options.raw, options.force, options.salvage, options.simd };
    // Both vectors get their full size up front and are never resized, as the workers hold
    // references into them. Each worker writes only the slot of its own index. Progress is atomic
    // because it is read during the work; a report is read only after runInParallel has announced
    // its index through its mutex.
    std::vector<std::atomic<float>> progress (runnable.size());
    std::vector<RenderReport> reports (runnable.size());
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
    const auto threads = options.jobs > 0 ? options.jobs : (int) std::max (1u, std::thread::hardware_concurrency());
    int finished = 0;

    runInParallel (
        (int) runnable.size(), threads,
        [&] (int i) { reports[(size_t) i] = renderFile (jobs[(size_t) runnable[(size_t) i]].job, sound, settings,
                                                        progress[(size_t) i], interrupted); },
        [&] (int i)
        {
            // `finished` and `failures` can be plain ints: this callback and the next run on the
            // calling thread, not on the workers.
            ++finished;
            const auto& job = jobs[(size_t) runnable[(size_t) i]].job;
            const auto& report = reports[(size_t) i];
            if (report.error.isNotEmpty())
            {
                ++failures;
                progressBar.printLine ("zestbox-render: " + job.input.getFullPathName() + ": " + report.error, true);
            }
            else if (! options.quiet)
                progressBar.printLine (summaryLine (job, report), audioOnStandardOutput);
        },
        [&]
        {
            // Each file weighs the same, whatever its length: four files at 1, 1, 0.5 and 0 show
            // as 0.625.
            float total = 0.0f;
            for (const auto& p : progress)
                total += p.load();
            progressBar.show (total / (float) std::max<size_t> (1, progress.size()), finished, (int) runnable.size());
        });
    progressBar.clear();

    // A folder made for outputs that all failed goes again; one that holds output is reported.
    if (anyRunnable)
    {
        // Must come after all rendering has ended, when an empty folder can no longer receive an
        // output. The folders still standing afterwards are the ones to report.
        removeEmptyFolders (plan.missingFolders);
        for (const auto& folder : plan.missingFolders)
            if (folder.isDirectory() && ! options.quiet)
                progressBar.printLine ("zestbox-render: made the folder " + folder.getFullPathName(), true);
    }

    // An interrupt outranks failures, so the exit code is 130 even when some files also failed.
    if (interrupted.load())
        return kExitInterrupted;
    return failures > 0 ? kExitFilesFailed : 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // A file-size limit makes writes fail (and get reported) instead of killing the program.
    std::signal (SIGXFSZ, SIG_IGN);
    std::signal (SIGINT, onInterrupt);
    // Created before any processor and destroyed after them, so JUCE's message manager exists for
    // as long as they do.
    juce::ScopedJuceInitialiser_GUI runtime;

    // Skips the program's own name and decodes the rest as UTF-8, so file names with accents
    // survive.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto command = parseCommandLine (arguments);
    if (std::holds_alternative<ShowHelp> (command))
    {
        std::fputs (helpText().toRawUTF8(), stdout);
        return 0;
    }
    if (std::holds_alternative<ShowVersion> (command))
    {
        std::printf ("zestbox-render %s\n", JucePlugin_VersionString);
        return 0;
    }
    if (std::holds_alternative<ShowList> (command))
    {
        // A fresh processor with no sound options applied, so the listing does not depend on other
        // arguments.
        ZestboxAudioProcessor processor;
        std::fputs (listingText (processor).toRawUTF8(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError> (&command))
    {
        printError (error->message);
        return kExitUsage;
    }
    return renderAll (std::get<RenderOptions> (command));
}
