#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** One header logo per sauce, indexed by sauce (0 Ketchup ... 4 Hot Sauce). */
using SauceLogoSet = std::array<juce::Image, 5>;

/** Decodes the embedded logos through the image cache; a logo that does not decode stays a
    null image. */
SauceLogoSet loadSauceLogos();
