#pragma once

#include "engine/Sauce.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

constexpr int kKnobSauces = sauce::kNumSauces;  // in sauce::Sauce order
constexpr int kKnobControls = 6; // 0 amount, 1 drive, 2 warmth, 3 brightness, 4 thickness, 5 output

using KnobPictureSet = std::array<juce::Image, kKnobSauces * kKnobControls>;

/** Decodes the embedded knob pictures into entry sauce * 6 + control, through the image cache.
    A picture that does not decode stays a null image. */
KnobPictureSet loadKnobPictures();
