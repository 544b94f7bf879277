#pragma once

// The fifteen factory presets, three per sauce in sauce order: the values each one writes and
// the names it goes by. Everything that shows or lists presets (the editor's buttons, the
// renderer's --preset and --list, the README's table) reads these rows.

#include "engine/Sauce.h"

#include <array>
#include <cstddef>
#include <string>

struct FactoryPreset
{
    const char* caption;     // the editor's button text (UTF-8)
    const char* englishName; // how the renderer and the README list it
    int circuit;
    // The six shaping controls, in their parameters' own units.
    float amount, drive, warmth, brightness, thickness, output;
    float mix; // written only when the preset goes to the global parameters, not to a band
};

constexpr int kPresetsPerSauce = 3;

/** The row of preset (0 to 2) of sauce, or nullptr when either is out of range. */
const FactoryPreset* findFactoryPreset (int sauce, int preset) noexcept;

/** How hosts list the preset: sauce, caption and English name, as "Mayo: 蒜香 (Garlic)" (UTF-8);
    empty when there is no such preset. */
std::string factoryPresetLabel (int sauce, int preset);
