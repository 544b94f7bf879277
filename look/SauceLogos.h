#pragma once

#include "engine/Sauce.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** One header logo per sauce, in sauce::Sauce order. */
using SauceLogoSet = std::array<juce::Image, sauce::kNumSauces>;

/** Decodes the embedded logos through the image cache; a logo that does not decode stays a
    null image. */
SauceLogoSet loadSauceLogos();
