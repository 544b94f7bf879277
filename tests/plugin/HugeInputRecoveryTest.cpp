// Finite input near the float maximum once overflowed the filters and left whole blocks of NaN
// behind it. The output must be finite from the first sample after such a run (at worst within
// the latency), whatever the block size, the rate and the path.
#include "support/AudioFixture.h"

#include <cfloat>

namespace
{
struct RecoveryCase
{
    float value;
    int run;       // samples of the huge value; 0 means one whole block
    int blockSize;
    double sampleRate;
    bool multiband;
};

void PrintTo (const RecoveryCase& c, std::ostream* os)
{
    *os << c.value << " x " << (c.run == 0 ? c.blockSize : c.run) << ", blocks of " << c.blockSize << " at "
        << c.sampleRate << " Hz, " << (c.multiband ? "multiband" : "single band");
}

std::vector<RecoveryCase> everyCase()
{
    std::vector<RecoveryCase> cases;
    for (const float value : { 3.0e38f, -3.0e38f, FLT_MAX, -FLT_MAX, 1.0e30f })
        for (const int run : { 1, 100, 0 })
            for (const int blockSize : { 64, 512, 16384 })
                for (const double rate : { 11025.0, 48000.0 })
                    for (const bool multiband : { false, true })
                        cases.push_back ({ value, run, blockSize, rate, multiband });
    return cases;
}

class HugeInputRecovery : public ::testing::TestWithParam<RecoveryCase>
{
};
} // namespace

TEST_P (HugeInputRecovery, OutputIsFiniteFromTheFirstSampleAfterTheRun)
{
    const auto& c = GetParam();
    AudioFixture fixture (2, c.blockSize);
    setRealValue (fixture.processor, "multiband", c.multiband ? 1.0f : 0.0f);
    setRealValue (fixture.processor, "input_gain", 12.0f); // the loudest the controls allow
    setRealValue (fixture.processor, "output", 12.0f);
    fixture.processor.prepareToPlay (c.sampleRate, c.blockSize);

    // Ordinary audio; the run starts a third into the second block (or fills it) and is
    // followed by two more blocks' worth, so it ends inside a block and crosses into the next.
    const int run = c.run == 0 ? c.blockSize : c.run;
    const int start = c.run == 0 ? c.blockSize : c.blockSize + c.blockSize / 3;
    const int end = start + run;
    auto audio = fixture.sine (end + 2 * c.blockSize, 440.0, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = start; i < end; ++i)
            audio.setSample (ch, i, ch == 0 ? c.value : -c.value);

    const auto output = fixture.processInBlocks (audio, c.blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = end; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i))) << "channel " << ch << ", " << i - end << " samples after the run";
}

INSTANTIATE_TEST_SUITE_P (Table, HugeInputRecovery, ::testing::ValuesIn (everyCase()));
