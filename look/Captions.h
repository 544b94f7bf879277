#pragma once

// Every fixed text the interface draws lives here, so a check can prove that the embedded
// pixel font has a glyph for each of its characters. Preset and circuit names and the
// parameter value texts come from the processor.
namespace captions
{
// The scope.
inline constexpr const char* scopeInput = "输入";
inline constexpr const char* scopeOutput = "输出";

// The header and the hint.
inline constexpr const char* header = "SAUCE  酱味";
inline constexpr const char* hintSingle = "选一种酱，声音就换一种味道";
inline constexpr const char* hintMultiband = "每段各选一种酱，低中高分开染";

/** Sauce buttons, by sauce index. */
inline constexpr const char* sauceButtons[] = { "番茄酱", "芥末酱", "蛋黄酱", "烧烤酱", "辣酱" };

// The band row.
inline constexpr const char* bands = "频段";
inline constexpr const char* bandNames[] = { "低", "中", "高" };
inline constexpr const char* multibandOn = "分段：开";
inline constexpr const char* multibandOff = "分段：关";
inline constexpr const char* crossoverLow = "低|中";
inline constexpr const char* crossoverHigh = "中|高";

/** Knob captions, by control index (amount, drive, warmth, brightness, thickness, output). */
inline constexpr const char* knobs[] = { "染色", "驱动", "温暖", "亮度", "厚度", "输出" };

// The bottom rows.
inline constexpr const char* circuit = "染色模式";
inline constexpr const char* mix = "干湿比 Mix";
inline constexpr const char* inputGain = "输入增益";
inline constexpr const char* outputGain = "输出增益";
inline constexpr const char* effectActive = "已激活";
inline constexpr const char* effectBypassed = "已旁通";

// Read-out units.
inline constexpr const char* percent = " %";
/** A zoom menu item: "Zoom 200 %". */
inline constexpr const char* zoom = "Zoom ";
inline constexpr const char* hertz = " Hz";
inline constexpr const char* decibels = " dB";

/** The painted header of one sauce: title, Chinese name and a short description. */
struct SauceHeader
{
    const char* title;
    const char* name;
    const char* description;
};

inline constexpr SauceHeader sauceHeaders[] = {
    { "KETCHUP", "番茄酱", "电子管暖染" },
    { "MUSTARD", "芥末酱", "明亮冲击" },
    { "MAYO", "蛋黄酱", "顺滑奶油" },
    { "BBQ", "烧烤酱", "烟熏颗粒" },
    { "HOT SAUCE", "辣酱", "激进失真" },
};
/** The header of a sauce index outside 0-4. */
inline constexpr SauceHeader unknownSauceHeader { "SAUCE", "酱料", "" };
/** Between the Chinese name and the description. */
inline constexpr const char* headerSeparator = "  ·  ";

inline constexpr const char* all[] = {
    scopeInput, scopeOutput,
    header, hintSingle, hintMultiband,
    sauceButtons[0], sauceButtons[1], sauceButtons[2], sauceButtons[3], sauceButtons[4],
    bands, bandNames[0], bandNames[1], bandNames[2], multibandOn, multibandOff, crossoverLow, crossoverHigh,
    knobs[0], knobs[1], knobs[2], knobs[3], knobs[4], knobs[5],
    circuit, mix, inputGain, outputGain, effectActive, effectBypassed,
    percent, hertz, decibels, zoom,
    sauceHeaders[0].title, sauceHeaders[0].name, sauceHeaders[0].description,
    sauceHeaders[1].title, sauceHeaders[1].name, sauceHeaders[1].description,
    sauceHeaders[2].title, sauceHeaders[2].name, sauceHeaders[2].description,
    sauceHeaders[3].title, sauceHeaders[3].name, sauceHeaders[3].description,
    sauceHeaders[4].title, sauceHeaders[4].name, sauceHeaders[4].description,
    unknownSauceHeader.title, unknownSauceHeader.name, headerSeparator,
};
} // namespace captions
