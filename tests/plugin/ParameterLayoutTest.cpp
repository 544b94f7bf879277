/*
 * Pins what a host sees of the plug-in's parameters: order, identifiers, names, ranges, defaults
 * and value texts. kGlobalRows is the reference table; expectedLayout() extends it with the rows
 * of three bands, and the first test walks the result beside the processor's own list, index by
 * index. The remaining fixture tests probe identifiers, text length, step snapping and unit labels
 * on a processor of their own. ValueTextTest needs no processor, as it calls the formatters
 * directly under a different C locale.
 */
#include <deque>

#include "processor/ValueText.h"
#include "support/ProcessorFixture.h"

namespace
{
// Decides which concrete JUCE parameter class a row must cast to, and whether its step is compared
// with the range's interval.
enum class Kind { choice, floating, boolean };

// Copying a row copies its pointers, not the characters, so the texts must outlive the rows.
// Literals do so by themselves; composed texts need storage elsewhere.
struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    // Real units, not the normalised 0 to 1 that hosts exchange.
    float start, end, step, defaultValue;
    const char* label;
    // The unit is part of this text although the label holds it as well: "62 %" stands beside the
    // label "%".
    const char* textAtDefault;
    // A value the parameter is not set to, so the text conversion is checked apart from the
    // current value.
    float secondValue;
    const char* textAtSecond;
};

// The shaping rows repeat for each band with the band prefix.
const ParameterRow kGlobalRows[] = {
    { "sauce", "Sauce", Kind::choice, 0, 4, 1, 0, "", "Ketchup", 4, "Hot Sauce" },
    { "circuit", "Circuit", Kind::choice, 0, 2, 1, 0, "", "1", 2, "3" },
    { "amount", "Amount", Kind::floating, 0, 100, 0.1f, 62, "%", "62 %", 62.5f, "62.5 %" },
    { "drive", "Drive", Kind::floating, 0, 24, 0.1f, 8.5f, "dB", "8.5 dB", 24, "24.0 dB" },
    { "warmth", "Warmth", Kind::floating, 0, 100, 0.1f, 70, "%", "70 %", 0.1f, "0.1 %" },
    { "brightness", "Brightness", Kind::floating, 0, 100, 0.1f, 55, "%", "55 %", 0, "0 %" },
    { "thickness", "Thickness", Kind::floating, 0, 100, 0.1f, 68, "%", "68 %", 100, "100 %" },
    { "output", "Output", Kind::floating, -12, 12, 0.1f, 0, "dB", "0.0 dB", -12, "-12.0 dB" },
    { "mix", "Mix", Kind::floating, 0, 100, 0.1f, 75, "%", "75 %", 62.5f, "62.5 %" },
    { "input_gain", "Input Gain", Kind::floating, -12, 12, 0.1f, 0, "dB", "0.0 dB", 3.3f, "3.3 dB" },
    { "bypass", "Effect Bypass", Kind::boolean, 0, 1, 1, 0, "", "Off", 1, "On" },
    { "multiband", "Multiband", Kind::boolean, 0, 1, 1, 0, "", "Off", 1, "On" },
    { "xover_lo", "Crossover Low/Mid", Kind::floating, 80, 800, 1, 250, "Hz", "250 Hz", 800, "800 Hz" },
    { "xover_hi", "Crossover Mid/High", Kind::floating, 1000, 10000, 1, 4000, "Hz", "4000 Hz", 10000, "10000 Hz" },
};

// Returns the rows in host index order: 14 global rows, then 3 bands of 8 shaping rows, 38 in all.
std::vector<ParameterRow> expectedLayout()
{
    // Static because the returned rows point into it after the function has ended. Each call adds
    // 48 more strings and leaves the rows of earlier calls valid.
    static std::deque<std::string> storage; // keeps the composed band texts alive, never moves them
    std::vector<ParameterRow> rows (std::begin (kGlobalRows), std::end (kGlobalRows));

    const char* bandSauceDefaults[] = { "Ketchup", "Mustard", "Hot Sauce" };
    // The order matters, since it fixes the expected index: band0_sauce is 14, band1_sauce is 22
    // and band2_output is 37.
    const char* shapingIds[] = { "sauce", "circuit", "amount", "drive", "warmth", "brightness", "thickness", "output" };
    for (int band = 0; band < 3; ++band)
    {
        for (const char* id : shapingIds)
        {
            // Takes a copy of the global row, so range, label and texts carry over and the table
            // stays untouched. Every id in shapingIds must exist in kGlobalRows, because the
            // search result is dereferenced without a check.
            auto row = *std::find_if (std::begin (kGlobalRows), std::end (kGlobalRows),
                                      [id] (const ParameterRow& r) { return std::string (r.id) == id; });
            storage.push_back ("band" + std::to_string (band) + "_" + id);
            row.id = storage.back().c_str();
            storage.push_back ("Band " + std::to_string (band) + " " + row.name);
            row.name = storage.back().c_str();
            // Among the shaping rows only the sauce default differs by band: bands 0, 1 and 2
            // start at choices 0, 1 and 4, and the text has to change along with the number.
            if (std::string (id) == "sauce")
            {
                row.defaultValue = band == 2 ? 4.0f : (float) band;
                row.textAtDefault = bandSauceDefaults[band];
            }
            rows.push_back (row);
        }
    }
    return rows;
}

// GoogleTest builds a new fixture object for each test, so every test starts with a new processor
// and changes do not carry over.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    ZestboxAudioProcessor processor;
};
} // namespace

TEST_F (ParameterLayoutTest, HostSeesEveryParameterInOrderWithItsAttributes)
{
    const auto rows = expectedLayout();
    const auto& parameters = processor.getParameters();
    // Both sizes are asserted, not just expected, because the loop below indexes both lists up to
    // 37.
    ASSERT_EQ (parameters.size(), 38);
    ASSERT_EQ (rows.size(), 38u);

    for (int index = 0; index < 38; ++index)
    {
        const auto& row = rows[(size_t) index];
        SCOPED_TRACE (juce::String (index) + " " + row.id);
        // The processor hands out base class pointers; the identifier and the range are only
        // reachable through the ranged type.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterIndex(), index);
        EXPECT_EQ (parameter->paramID, juce::String (row.id));
        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_EQ (parameter->getLabel(), juce::String (row.label));
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        if (row.kind == Kind::floating)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
            EXPECT_FLOAT_EQ (range.interval, row.step);
        }
        if (row.kind == Kind::choice)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (parameter), nullptr);
        }
        if (row.kind == Kind::boolean)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
        }

        // getDefaultValue() is normalised, so it is converted back before comparing: drive's 8.5
        // of 24 is held as about 0.354. The next check shows that a new processor really stands at
        // that default.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ (realValue (processor, row.id), row.defaultValue);
        EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String::fromUTF8 (row.textAtDefault));
        // getText() expects a normalised value: 62.5 on the 0 to 100 range goes in as 0.625 and
        // must come out as "62.5 %".
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (row.secondValue), 1024),
                   juce::String::fromUTF8 (row.textAtSecond));
    }
}

TEST_F (ParameterLayoutTest, BandIdComposesIdentifiersAndPrefixes)
{
    EXPECT_EQ (ZestboxAudioProcessor::bandId (0, "sauce"), "band0_sauce");
    EXPECT_EQ (ZestboxAudioProcessor::bandId (2, "output"), "band2_output");
    // An empty identifier yields the bare prefix, the form in which applyPresetWithPrefix() takes
    // a band.
    EXPECT_EQ (ZestboxAudioProcessor::bandId (1, ""), "band1_");
    EXPECT_STREQ (ZestboxAudioProcessor::kMix, "mix");
    EXPECT_STREQ (ZestboxAudioProcessor::kInputGain, "input_gain");
    EXPECT_STREQ (ZestboxAudioProcessor::kOutput, "output");
    EXPECT_STREQ (ZestboxAudioProcessor::kXoverLo, "xover_lo");
    EXPECT_STREQ (ZestboxAudioProcessor::kXoverHi, "xover_hi");
}

TEST (ValueTextTest, FormatsAreLocaleIndependent)
{
    struct Case
    {
        juce::String (*format) (float);
        float value;
        const char* text;
    };
    // Percent drops the decimal for whole numbers, decibels keep one decimal even for 0, and hertz
    // rounds to whole numbers: 249.5 gives 250 and 249.49 gives 249.
    const Case cases[] = {
        { valuetext::percent, 62.0f, "62 %" },      { valuetext::percent, 62.5f, "62.5 %" },
        { valuetext::percent, 0.1f, "0.1 %" },      { valuetext::percent, 0.0f, "0 %" },
        { valuetext::percent, 33.3f, "33.3 %" },    { valuetext::decibels, 8.5f, "8.5 dB" },
        { valuetext::decibels, -12.0f, "-12.0 dB" }, { valuetext::decibels, 0.0f, "0.0 dB" },
        { valuetext::hertz, 250.0f, "250 Hz" },     { valuetext::hertz, 249.5f, "250 Hz" },
        { valuetext::hertz, 249.49f, "249 Hz" },
    };

    // A decimal comma in the C locale must not leak into the texts.
    const char* previous = std::setlocale (LC_NUMERIC, nullptr);
    // Copied because a later setlocale() call may overwrite the text this pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale (LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value), juce::String (c.text)) << c.text;
    // The locale belongs to the whole process, so later tests would inherit it. A mismatch above
    // does not skip this line, as EXPECT_EQ carries on.
    std::setlocale (LC_NUMERIC, saved.c_str());
}

TEST_F (ParameterLayoutTest, HostsLimitingTheLengthStillGetTheFullText)
{
    // A limit of 2 must not cut "62 %" down to two characters. The second check rules out that
    // both calls return an equally shortened text.
    for (const char* id : { "amount", "drive", "xover_lo", "band2_output" })
    {
        auto* parameter = processor.parameters.getParameter (id);
        EXPECT_EQ (parameter->getText (parameter->getValue(), 2), parameter->getCurrentValueAsText()) << id;
        EXPECT_GT (parameter->getText (parameter->getValue(), 2).length(), 2) << id;
    }
}

TEST_F (ParameterLayoutTest, HostValuesSnapToTheStep)
{
    struct Case
    {
        const char* id;
        float requested;
        float stored;
    };
    const Case cases[] = {
        { "drive", 8.54f, 8.5f }, { "xover_lo", 250.4f, 250.0f }, { "amount", 150.0f, 100.0f }, { "output", -20.0f, -12.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = processor.parameters.getParameter (c.id);
        // A host hands over normalised values; this one is not on the step grid.
        const auto& range = parameter->getNormalisableRange();
        // Drive 8.54 becomes about 0.3558 and must be stored as 8.5. Amount 150 gives 1.5, is
        // limited to 1 and lands on 100; output -20 gives about -0.33, is limited to 0 and lands
        // on -12.
        const float normalised = juce::jlimit (0.0f, 1.0f, (c.requested - range.start) / (range.end - range.start));
        parameter->setValueNotifyingHost (normalised);
        EXPECT_NEAR (realValue (processor, c.id), c.stored, 1.0e-4f);
    }
}

TEST_F (ParameterLayoutTest, FloatsKeepTheirUnitLabelBesideTheText)
{
    auto* drive = processor.parameters.getParameter ("drive");
    // The text already ends in the unit, so joining it with the label shows "dB" twice. The
    // doubled result is pinned on purpose: neither the text nor the label may lose its unit.
    EXPECT_EQ (drive->getCurrentValueAsText() + " " + drive->getLabel(), "8.5 dB dB");
}
