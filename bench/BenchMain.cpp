// Runs the benchmarks, then prints a summary of the audio rows: cost per sample and channel, the
// real-time factor, the share of one core and the cost relative to the oversamplers alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchSettings.h"
#include "bench/SimdChoice.h"
#include "engine/SimdLevelName.h"

namespace
{
// Factor that turns a time in the given unit into nanoseconds; the default case covers nanoseconds
// themselves.
double nanosecondsPer (benchmark::TimeUnit unit)
{
    switch (unit)
    {
        case benchmark::kSecond: return 1.0e9;
        case benchmark::kMillisecond: return 1.0e6;
        case benchmark::kMicrosecond: return 1.0e3;
        default: return 1.0;
    }
}

bool startsWith (const std::string& text, const char* prefix)
{
    return text.rfind (prefix, 0) == 0;
}

// Takes a copy, so sorting leaves the caller's list in its order of arrival. Needs at least one
// value. An even count averages the middle two: 3, 1, 2, 10 gives 2.5.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Prints the usual console table while collecting times, so the summary can be computed once all
// rows have run.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        // Aggregate runs (mean, median, deviation) are skipped, or they would be counted as
        // further repetitions in the median. Runs without iterations carry no time.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            {
                const auto name = run.run_name.str();
                // Repetitions share one name, which enters the order at its first appearance only,
                // so each row is printed once.
                if (nanosecondsPerBlock.find (name) == nanosecondsPerBlock.end())
                    order.push_back (name);
                // The adjusted time is per iteration, here one block, in the row's own unit: 25
                // microseconds is stored as 25000.
                nanosecondsPerBlock[name].push_back (run.GetAdjustedCPUTime() * nanosecondsPer (run.time_unit));
            }
        ConsoleReporter::ReportRuns (runs);
    }

    /** One line per audio row, from the median of its repetitions (--benchmark_repetitions). */
    void printSummary() const
    {
        // Gives 0 for a row that did not run, for instance when a filter left it out, so median
        // never sees an empty list.
        const auto find = [this] (const std::string& name) {
            const auto it = nanosecondsPerBlock.find (name);
            return it == nanosecondsPerBlock.end() ? 0.0 : median (it->second);
        };
        // 512 samples at 48 kHz last about 10.67 ms.
        const double blockSeconds = kBenchBlockSize / kBenchSampleRate;
        std::printf ("\nStereo, %.0f Hz, %d-sample blocks. ns/sample/ch: CPU time per base-rate sample and channel; "
                     "real-time x: seconds of audio per second of CPU; core %%: share of one core in real time; "
                     "x oversamplers: cost against the framework's oversamplers alone in this run "
                     "(one for single-band, three for multiband).\n",
                     kBenchSampleRate, kBenchBlockSize);
        std::printf ("%-34s %12s %12s %8s %15s\n", "row", "ns/sample/ch", "real-time x", "core %", "x oversamplers");
        for (const auto& name : order)
        {
            // The slash in each prefix keeps the two moving rows apart: "DriveMovingMultiband/"
            // does not start with "DriveMoving/".
            const bool multiband = startsWith (name, "Multiband/") || startsWith (name, kMovingMultibandPrefix);
            const bool chain = multiband || startsWith (name, "SingleBand/") || startsWith (name, kMovingPrefix);
            if (! chain && ! startsWith (name, "Oversamplers/") && ! startsWith (name, "Stages/"))
                continue;
            const double ns = find (name);
            // A block that takes 100000 ns runs at about 106.7 times real time, which is 0.94 % of
            // a core.
            const double realTime = blockSeconds / (ns * 1.0e-9);
            std::printf ("%-34s %12.1f %12.1f %8.2f", name.c_str(), ns / (kBenchBlockSize * kBenchChannels), realTime,
                         100.0 / realTime);
            // Multiband rows are compared with three oversamplers, the others with one. The column
            // stays blank if that reference row did not run.
            const double oversamplers = find (multiband ? kOversamplersMultiband : kOversamplersSingleBand);
            if (chain && oversamplers > 0)
                std::printf (" %15.2f", ns / oversamplers);
            std::printf ("\n");
        }

        // The heading waits for the first matching row, so a filtered run prints no empty table.
        bool headed = false;
        for (const auto& name : order)
        {
            if (! startsWith (name, kShapingPrefix))
                continue;
            if (! headed)
                std::printf ("\nThe shaping alone: ns per oversampled sample of one channel (%dx).\n%-34s %12s\n",
                             kBenchOversampling, "row", "ns/sample");
            headed = true;
            // No division by channels here, as the shaping row processes a single channel.
            std::printf ("%-34s %12.2f\n", name.c_str(), find (name) / (kBenchBlockSize * kBenchOversampling));
        }

        // Where the single band's time goes: each stage per base-rate sample and channel. The
        // shaping runs at the oversampled rate on each channel; the rest is all the chain does
        // besides (ramps, gains, dry delays, mix, the colour level, the scope's rings).
        const double perSample = kBenchBlockSize * kBenchChannels;
        // A stage whose row did not run counts as 0 here, and its cost then shows up under "rest".
        const double up = find (kUpRow) / perSample, down = find (kDownRow) / perSample;
        const double crossover = find (kCrossoverRow) / perSample;
        headed = false;
        for (const auto& name : order)
        {
            if (! startsWith (name, "SingleBand/"))
                continue;
            // The part after the prefix, such as "Mayo/softclip", is the key that finds the same
            // circuit among the shaping and small-block rows.
            const auto circuit = name.substr (std::string ("SingleBand/").size());
            const double chain = find (name) / perSample;
            // The shaping row is one channel's block at the oversampled rate.
            const double shaping = find (kShapingPrefix + circuit) / kBenchBlockSize;
            // Divided by 64 samples rather than 512, so it compares directly with the chain
            // column.
            const double small = find (kSmallBlockPrefix + circuit) / (kSmallBlockSize * kBenchChannels);
            if (! headed)
                std::printf ("\nThe single band by stage, ns per base-rate sample and channel, and in %d-sample blocks.\n"
                             "%-34s %8s %8s %8s %9s %8s %8s %10s\n",
                             kSmallBlockSize, "row", "chain", "up", "shaping", "crossover", "down", "rest", "64 blocks");
            headed = true;
            // The rest is a difference between separately timed rows, so timing noise in any of
            // them ends up in it.
            std::printf ("%-34s %8.1f %8.1f %8.1f %9.1f %8.1f %8.1f %10.1f\n", name.c_str(), chain, up, shaping, crossover,
                         down, chain - up - shaping - crossover - down, small);
        }
    }

private:
    // Nanoseconds per iteration, one entry for each repetition, keyed by row name.
    std::map<std::string, std::vector<double>> nanosecondsPerBlock;
    // Row names in the order they ran, which the map, sorted by name, does not keep.
    std::vector<std::string> order;
};
} // namespace

int main (int argc, char** argv)
{
    // Must come before the library reads the arguments, which would otherwise report --simd as
    // unrecognised.
    if (const auto problem = takeSimdOption (argc, argv); ! problem.empty())
    {
        std::fprintf (stderr, "zestbox_bench: %s\n", problem.c_str());
        return 2;
    }
    // Initialize removes the flags it knows, so whatever remains is an error.
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    // Colour codes only on a terminal, so redirected output stays plain text.
    SummaryReporter reporter (isatty (STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                     : benchmark::ConsoleReporter::OO_Tabular);
    std::printf ("Shaping build: %s (%s)\n", sauce::simdLevelName (benchSimdLevel()),
                 isBenchSimdLevelForced() ? "chosen with --simd" : "the best this processor runs; --simd baseline|avx2|avx512 chooses");
    // Pushes the line out before the reporter starts writing its own output.
    std::fflush (stdout);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
