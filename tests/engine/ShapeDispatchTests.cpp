// Which build of the shaping passes runs: each instruction-set level has its own build, and a new
// core takes the best level the processor offers. What the processor offers is read from the
// kernel's /proc/cpuinfo, independently of the dispatch's own checks (the kernel lists avx512f
// only where the operating system saves the wider registers, as the dispatch requires).

#include "engine/SauceCore.h"
#include "SimdLevels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace
{

struct LevelCase
{
    sauce::SimdLevel level;
    const char* cpuFlag;
    const char* buildName;
};

// Lowest first.
const LevelCase kLevels[] = {
    { sauce::SimdLevel::baseline, "sse2", "baseline" },
    { sauce::SimdLevel::avx2, "avx2", "avx2" },
    { sauce::SimdLevel::avx512, "avx512f", "avx512" },
};

/** The feature flags of the first processor listed in /proc/cpuinfo; empty when there are none. */
std::set<std::string> cpuFlags()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
    {
        if (line.rfind("flags", 0) != 0)
            continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::set<std::string> flags;
        for (std::string flag; words >> flag;)
            flags.insert(flag);
        return flags;
    }
    return {};
}

TEST(ShapeDispatch, EachLevelTheProcessorOffersRunsItsOwnBuild)
{
    const auto flags = cpuFlags();
    if (flags.empty())
        GTEST_SKIP() << "no x86 feature flags in /proc/cpuinfo";
    for (const auto& c : kLevels)
    {
        SCOPED_TRACE(c.buildName);
        const bool offered = flags.count(c.cpuFlag) > 0;
        EXPECT_EQ(sauce::isSimdLevelSupported(c.level), offered);
        // A level the processor cannot run falls back to the build every x86-64 runs.
        EXPECT_STREQ(sauce::shapePasses(c.level).name, offered ? c.buildName : "baseline");
    }
}

TEST(ShapeDispatch, ANewCoreShapesWithTheBestLevelTheProcessorOffers)
{
    const auto flags = cpuFlags();
    if (flags.empty())
        GTEST_SKIP() << "no x86 feature flags in /proc/cpuinfo";
    const LevelCase* best = &kLevels[0];
    for (const auto& c : kLevels)
        if (flags.count(c.cpuFlag) > 0)
            best = &c;

    EXPECT_EQ(sauce::bestSimdLevel(), best->level);
    EXPECT_STREQ(sauce::SauceCore {}.shapingBuildName(), best->buildName);
}

} // namespace
