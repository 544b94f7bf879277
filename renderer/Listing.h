#pragma once

#include "processor/ZestboxAudioProcessor.h"

/** The text of --list: parameters with ranges and defaults, then presets and circuits per sauce. */
juce::String listingText (ZestboxAudioProcessor& processor);
