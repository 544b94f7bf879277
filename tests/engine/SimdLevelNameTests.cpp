// The tools' --simd names: each build is chosen by its name when the processor runs it, and
// refused with a reason (never quietly replaced by the baseline) when it does not.
#include "engine/SimdLevelName.h"

#include "SimdLevels.h"

#include <gtest/gtest.h>

namespace
{
using sauce::SimdLevel;

class SimdLevelByName : public ::testing::TestWithParam<SimdLevel>
{
};

TEST_P(SimdLevelByName, IsChosenWhenRunnableAndRefusedOtherwise)
{
    const SimdLevel wanted = GetParam();
    const SimdLevel other = wanted == SimdLevel::baseline ? SimdLevel::avx2 : SimdLevel::baseline;
    SimdLevel chosen = other;
    const auto problem = sauce::chooseSimdLevel(sauce::simdLevelName(wanted), chosen);
    if (sauce::isSimdLevelSupported(wanted))
    {
        EXPECT_EQ(problem, "");
        EXPECT_EQ(chosen, wanted);
    }
    else
    {
        EXPECT_NE(problem.find("cannot run the"), std::string::npos) << problem;
        EXPECT_EQ(chosen, other) << "a refused level leaves the choice alone";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, SimdLevelByName, allSimdLevels());

TEST(SimdLevelName, OtherNamesAreRefusedAndLeaveTheChoiceAlone)
{
    for (const char* name : { "", "AVX2", "sse2", "avx512f", "avx" })
    {
        SCOPED_TRACE(name);
        SimdLevel chosen = SimdLevel::avx2;
        const auto problem = sauce::chooseSimdLevel(name, chosen);
        EXPECT_NE(problem.find("is not a SIMD level"), std::string::npos) << problem;
        EXPECT_EQ(chosen, SimdLevel::avx2);
    }
}
} // namespace
