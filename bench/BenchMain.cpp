// Runs the benchmarks and then prints how much the full chain costs relative to its
// oversamplers alone, so every run shows where the time goes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                timePerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns (runs);
    }

    void printRatios() const
    {
        const auto find = [this] (const std::string& name) {
            const auto it = timePerIteration.find (name);
            return it == timePerIteration.end() ? 0.0 : it->second;
        };
        const double one = find ("BM_OversamplingOnly/1"), three = find ("BM_OversamplingOnly/3");
        std::printf ("\nFull chain relative to its oversamplers alone:\n");
        for (int sauce = 0; sauce < 5; ++sauce)
        {
            const double single = find ("BM_SingleBand/" + std::to_string (sauce));
            const double multi = find ("BM_Multiband/" + std::to_string (sauce));
            if (one > 0 && single > 0)
                std::printf ("  sauce %d single-band: %.1fx one oversampler\n", sauce, single / one);
            if (three > 0 && multi > 0)
                std::printf ("  sauce %d multiband:   %.1fx three oversamplers\n", sauce, multi / three);
        }
    }

private:
    std::map<std::string, double> timePerIteration;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
