/*
 * Holds the preset rows in one flat table and finds them by sauce and preset index. The label
 * function goes through the same lookup, so the range check is made in one place and a bad index
 * gives a null row or an empty label. Row order is what ties a preset to its sauce, as the rows
 * themselves don't name one.
 */
#include "processor/FactoryPresets.h"

namespace
{
using sauce::kNumSauces;

// clang-format off
const std::array<FactoryPreset, kNumSauces * kPresetsPerSauce> kFactoryPresets { {
//    caption     English name        circuit amount drive  warmth bright thick output mix
    // Ketchup
    { "经典",     "Classic",          0,      62,    8.5f,  70,    55,    68,   0,     75 },
    { "浓稠",     "Thick",            0,      80,    12,    80,    40,    85,   0,     85 },
    { "微甜",     "Slightly Sweet",   1,      45,    5,     65,    70,    50,   0,     70 },
    // Mustard
    { "呛鼻",     "Pungent",          0,      70,    14,    30,    85,    40,   1,     80 },
    { "清爽",     "Fresh",            0,      50,    8,     40,    80,    45,   0,     75 },
    { "蜂蜜芥末", "Honey Mustard",    1,      60,    10,    55,    65,    60,   1,     80 },
    // Mayo
    { "原味",     "Plain",            0,      48,    5,     65,    45,    72,   0,     70 },
    { "轻盈",     "Light",            0,      35,    3,     60,    55,    55,   0,     60 },
    { "蒜香",     "Garlic",           2,      60,    8,     55,    50,    75,   0,     75 },
    // BBQ
    { "烟熏",     "Smoky",            0,      70,    12,    78,    35,    80,   -1,    85 },
    { "甜辣",     "Sweet and Spicy",  0,      65,    10,    70,    45,    70,   0,     80 },
    { "炭烤",     "Charcoal-Grilled", 1,      85,    16,    85,    30,    90,   -2,    90 },
    // Hot Sauce
    { "微辣",     "Mild",             0,      60,    8,     40,    60,    50,   -1,    80 },
    { "中辣",     "Medium Hot",       0,      75,    14.5f, 50,    60,    65,   -2,    90 },
    { "特辣",     "Extra Hot",        1,      90,    20,    40,    55,    70,   -3,    95 },
} };
// clang-format on
} // namespace

const FactoryPreset* findFactoryPreset (int sauce, int preset) noexcept
{
    // Both indices are checked, as a preset of 3 would otherwise slip into the next sauce's rows.
    if (! sauce::isSauceIndex (sauce) || preset < 0 || preset >= kPresetsPerSauce)
        return nullptr;
    // Sauce 2, preset 1 is row 3 * 2 + 1 = 7, "Light". The pointer refers to a static constant
    // table, so callers must not free it.
    return &kFactoryPresets[static_cast<std::size_t> (kPresetsPerSauce * sauce + preset)];
}

std::string factoryPresetLabel (int sauce, int preset)
{
    // A non-null row also proves that sauce is in range, which makes the cast to the enum below
    // valid.
    const auto* row = findFactoryPreset (sauce, preset);
    if (row == nullptr)
        return {};
    // Building a std::string first makes each + a string join; two bare character pointers can't
    // be added.
    return std::string (sauce::sauceName (static_cast<sauce::Sauce> (sauce))) + ": " + row->caption + " (" + row->englishName + ")";
}
