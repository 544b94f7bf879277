// Circuits as a user names them: the number hosts and the editor show (1 to 3), or the
// circuit's name for the sauce that is set once every option is read.
#include <gtest/gtest.h>

#include "processor/ZestboxAudioProcessor.h"
#include "renderer/SoundSettings.h"

namespace
{
struct CircuitCase
{
    const char* name;
    // Applied in this order, as if typed one after another on the command line.
    std::vector<ParameterStep> steps;
    const char* circuitId;
    int expected; // 0-based circuit index
};

void PrintTo (const CircuitCase& c, std::ostream* os) { *os << c.name; }

ParameterStep sauce (const char* text) { return { ParameterStep::Kind::sauce, text }; }
ParameterStep preset (const char* text) { return { ParameterStep::Kind::preset, text }; }
// Takes a juce::String because one row joins its text from a name the processor supplies.
ParameterStep set (const juce::String& text) { return { ParameterStep::Kind::set, text }; }

class CircuitChoice : public ::testing::TestWithParam<CircuitCase>
{
};

// An empty problem text means that every step was accepted. The raw parameter value is the index
// stored as a float, so it is rounded before the comparison: "circuit=3" must give 2.
TEST_P (CircuitChoice, SelectsTheCircuitTheUserMeans)
{
    ZestboxAudioProcessor processor;
    const auto problem = applySoundOptions (processor, {}, GetParam().steps);
    ASSERT_TRUE (problem.isEmpty()) << problem;
    EXPECT_EQ (juce::roundToInt (processor.parameters.getRawParameterValue (GetParam().circuitId)->load()), GetParam().expected);
}

// A sauce index, while the next constant is a circuit index within that sauce; that both are 2
// means nothing.
constexpr int kMayo = 2;
constexpr int kMayoTube = 2;

// The same name can stand for different circuits: "tape" is index 1 under the default sauce but 0
// under BBQ, even when BBQ is chosen after the name. A band's circuit name follows that band's
// sauce, not the global one. A later number or preset replaces a name still waiting to be
// resolved.
INSTANTIATE_TEST_SUITE_P (
    NumbersAndNames, CircuitChoice,
    ::testing::Values (
        CircuitCase { "FirstIsOne", { set ("circuit=1") }, "circuit", 0 },
        CircuitCase { "ThirdIsThree", { set ("circuit=3") }, "circuit", 2 },
        CircuitCase { "WholeNumberWrittenAsDecimal", { set ("circuit=2.0") }, "circuit", 1 },
        CircuitCase { "NameOfTheDefaultSauce", { set ("circuit=tape") }, "circuit", 1 },
        CircuitCase { "SauceBeforeName", { sauce ("BBQ"), set ("circuit=Bit-Crush") }, "circuit", 2 },
        CircuitCase { "NameBeforeSauce", { set ("circuit=bit crush"), sauce ("BBQ") }, "circuit", 2 },
        CircuitCase { "NameBeforeSauceBySet", { set ("circuit=tape"), set ("sauce=BBQ") }, "circuit", 0 },
        CircuitCase { "TheProcessorsOwnName", { sauce ("Mayo"), set ("circuit=" + ZestboxAudioProcessor::circuitName (kMayo, kMayoTube)) }, "circuit", kMayoTube },
        CircuitCase { "BandCircuitByItsBandsSauce", { set ("band2_circuit=fuzz"), set ("band2_sauce=Hot Sauce") }, "band2_circuit", 1 },
        CircuitCase { "BandCircuitIgnoresTheGlobalSauce", { sauce ("BBQ"), set ("band0_circuit=transistor") }, "band0_circuit", 2 },
        CircuitCase { "LaterNumberWinsOverName", { set ("circuit=tape"), set ("circuit=3") }, "circuit", 2 },
        CircuitCase { "LaterPresetWinsOverName", { set ("circuit=tape"), preset ("Mayo/3") }, "circuit", kMayoTube }),
    [] (const auto& row) { return std::string (row.param.name); });

} // namespace
