#pragma once

#include <juce_graphics/juce_graphics.h>

#include "look/SauceLogos.h"

/** Everything of the 760 x 600 editor that is not a child component: the cream background with
    its dot grid, the frame, the header of the shown sauce (logo at half size, title with its
    accent shadow, Chinese name and description, two sparkles), the 128-segment colour meter,
    the colour keys under the knobs and the dashed separators. Fixed integer pixels; nothing is
    cached, so every call draws it all.

    displayedSauce: the sauce of the header; a negative value (no refresh yet) shows Ketchup, a
    value above 4 the fallback texts without a logo. meterLevel: nominally 0 to 1. */
void paintEditorContent (juce::Graphics& g, int displayedSauce, float meterLevel, const SauceLogoSet& logos);

/** The segments of the colour meter a level lights: what of the picture the level decides. */
int meterLitSegments (float level);

/** The editor area the colour meter and its frame cover. */
juce::Rectangle<int> meterArea();
