#include "processor/ParameterWriter.h"
#include "processor/ZestboxAudioProcessor.h"

namespace
{
constexpr int kNumSauces = 5;
constexpr int kPerSauce = 3;

bool isValidEntry (int sauce, int index)
{
    return sauce >= 0 && sauce < kNumSauces && index >= 0 && index < kPerSauce;
}

juce::String nameFromTable (const char* const* table, int sauce, int index)
{
    return isValidEntry (sauce, index) ? juce::String::fromUTF8 (table[kPerSauce * sauce + index]) : juce::String();
}
} // namespace

juce::String ZestboxAudioProcessor::presetName (int sauce, int preset)
{
    static const char* const names[kNumSauces * kPerSauce] = {
        "经典", "浓稠", "微甜",           // Ketchup
        "呛鼻", "清爽", "蜂蜜芥末",       // Mustard
        "原味", "轻盈", "蒜香",           // Mayo
        "烟熏", "甜辣", "炭烤",           // BBQ
        "微辣", "中辣", "特辣",           // Hot Sauce
    };
    return nameFromTable (names, sauce, preset);
}

juce::String ZestboxAudioProcessor::circuitName (int sauce, int circuit)
{
    static const char* const names[kNumSauces * kPerSauce] = {
        "电子管", "磁带", "晶体管",       // Ketchup: tube, tape, transistor
        "FET", "变压器", "电子管",        // Mustard: FET, transformer, tube
        "软削波", "光学", "电子管",       // Mayo: soft clip, optical, tube
        "磁带", "Lo-Fi", "比特破碎",      // BBQ: tape, lo-fi, bit crusher
        "硬削波", "Fuzz", "电子管",       // Hot Sauce: hard clip, fuzz, tube
    };
    return nameFromTable (names, sauce, circuit);
}

void ZestboxAudioProcessor::applyPresetWithPrefix (int sauce, int preset, const juce::String& prefix)
{
    struct Preset
    {
        float amount, drive, warmth, brightness, thickness, output;
        int circuit;
        float mix;
    };

    static constexpr Preset presets[kNumSauces * kPerSauce] = {
        { 62, 8.5f, 70, 55, 68, 0, 0, 75 },  { 80, 12, 80, 40, 85, 0, 0, 85 },  { 45, 5, 65, 70, 50, 0, 1, 70 },
        { 70, 14, 30, 85, 40, 1, 0, 80 },    { 50, 8, 40, 80, 45, 0, 0, 75 },   { 60, 10, 55, 65, 60, 1, 1, 80 },
        { 48, 5, 65, 45, 72, 0, 0, 70 },     { 35, 3, 60, 55, 55, 0, 0, 60 },   { 60, 8, 55, 50, 75, 0, 2, 75 },
        { 70, 12, 78, 35, 80, -1, 0, 85 },   { 65, 10, 70, 45, 70, 0, 0, 80 },  { 85, 16, 85, 30, 90, -2, 1, 90 },
        { 60, 8, 40, 60, 50, -1, 0, 80 },    { 75, 14.5f, 50, 60, 65, -2, 0, 90 }, { 90, 20, 40, 55, 70, -3, 1, 95 },
    };

    if (! isValidEntry (sauce, preset))
        return;

    const auto& row = presets[kPerSauce * sauce + preset];
    writeParameter (parameters, prefix + "amount", row.amount);
    writeParameter (parameters, prefix + "drive", row.drive);
    writeParameter (parameters, prefix + "warmth", row.warmth);
    writeParameter (parameters, prefix + "brightness", row.brightness);
    writeParameter (parameters, prefix + "thickness", row.thickness);
    writeParameter (parameters, prefix + "output", row.output);
    if (prefix.isEmpty())
        writeParameter (parameters, kMix, row.mix);
    writeParameter (parameters, prefix + "circuit", (float) row.circuit);
}
