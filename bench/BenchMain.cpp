// Runs the benchmarks, then prints a summary: cost per sample and channel, the real-time factor,
// and how much the full chain costs relative to its oversamplers alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/BenchSettings.h"

namespace
{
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

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                nanosecondsPerBlock[run.benchmark_name()] = run.GetAdjustedCPUTime() * nanosecondsPer (run.time_unit);
        ConsoleReporter::ReportRuns (runs);
    }

    /** Per benchmark: ns per base-rate sample and channel, the real-time factor (seconds of
        audio per second of work) and the cost relative to the oversamplers alone. */
    void printSummary() const
    {
        const auto find = [this] (const std::string& name) {
            const auto it = nanosecondsPerBlock.find (name);
            return it == nanosecondsPerBlock.end() ? 0.0 : it->second;
        };
        const double blockSeconds = kBenchBlockSize / kBenchSampleRate;
        std::printf ("\n%-24s %12s %12s %16s\n", "stereo, 48 kHz, 512", "ns/sample/ch", "real-time x", "x oversamplers");
        for (const auto& [name, ns] : nanosecondsPerBlock)
        {
            const bool multiband = name.rfind ("BM_Multiband", 0) == 0;
            const bool single = name.rfind ("BM_SingleBand", 0) == 0;
            const double oversamplers = find (multiband ? "BM_OversamplingOnly/3" : "BM_OversamplingOnly/1");
            std::printf ("%-24s %12.1f %12.1f", name.c_str(), ns / (kBenchBlockSize * kBenchChannels), blockSeconds / (ns * 1.0e-9));
            if ((single || multiband) && oversamplers > 0)
                std::printf (" %16.1f", ns / oversamplers);
            std::printf ("\n");
        }
    }

private:
    std::map<std::string, double> nanosecondsPerBlock;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
