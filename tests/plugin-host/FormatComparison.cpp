/*
 * Holds a VST3 and an LV2 instance against each other, first by the texts of their stepped
 * parameters, then by the audio they produce from one shared input. Parameters are paired by name,
 * since the two hosts may list them in different orders. The audio is compared at the defaults and
 * at three seeded random settings, each with a new pair of instances.
 */
#include "Checks.h"
#include "HostCheck.h"
#include "Settings.h"

namespace plugin_host
{
namespace
{
/** Every step's text of every choice and switch, as both hosts show it. */
void compareTexts (juce::AudioPluginInstance& vst3, juce::AudioPluginInstance& lv2)
{
    juce::StringArray differing;
    int compared = 0;
    for (auto* parameter : ownParameters (vst3))
    {
        auto* other = findParameter (lv2, parameter->getName (100));
        const int steps = parameter->getNumSteps();
        // Needs at least two steps, as the value below divides by steps - 1; continuous parameters
        // and those with over 100 steps are left out.
        if (other == nullptr || ! parameter->isDiscrete() || steps < 2 || steps > 100)
            continue;
        for (int step = 0; step < steps; ++step)
        {
            // Spreads the steps evenly over 0 to 1: with 5 steps, step 1 is 0.25 and step 4 is 1.
            const float value = (float) step / (float) (steps - 1);
            const auto text = parameter->getText (value, 100), otherText = other->getText (value, 100);
            ++compared;
            if (text != otherText)
                differing.add (parameter->getName (100) + " " + text + "/" + otherText);
        }
    }
    check (compared > 0 && differing.isEmpty(), "VST3 and LV2 show the same " + juce::String (compared) + " choice and switch texts"
                                                    + (differing.isEmpty() ? juce::String() : ": " + differing.joinIntoString (", ")));
}
} // namespace

void compareFormats (PluginLoader& vst3Loader, PluginLoader& lv2Loader)
{
    auto vst3 = vst3Loader.create();
    auto lv2 = lv2Loader.create();
    if (vst3 == nullptr || lv2 == nullptr)
        return;
    compareTexts (*vst3, *lv2);

    struct Case
    {
        const char* name;
        int seed; // 0: the defaults
    };
    const auto input = testSignal ((int) kRate / 2, kRate);
    for (const auto& setting : { Case { "defaults", 0 }, Case { "random settings 1", 1 }, Case { "random settings 2", 2 },
                                 Case { "random settings 3", 3 } })
    {
        // New instances for each case, so no filter, delay or ramp state from the case before
        // reaches this output.
        vst3 = vst3Loader.create();
        lv2 = lv2Loader.create();
        if (setting.seed != 0)
        {
            // Drawn once, from the VST3 instance, and applied to both, so the two run with the
            // same values.
            const auto settings = randomSettings (*vst3, setting.seed);
            applySettings (*vst3, settings);
            applySettings (*lv2, settings);
        }
        const auto vst3Output = process (*vst3, input, { kBlock });
        const auto lv2Output = process (*lv2, input, { kBlock });
        const auto difference = largestDifference (vst3Output, lv2Output);
        check (allFinite (vst3Output) && difference == 0.0f,
               "VST3 and LV2 give identical output at " + juce::String (setting.name) + " (max difference " + juce::String (difference) + ")");
    }
}
} // namespace plugin_host
