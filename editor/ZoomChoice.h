#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

/** The editor's zoom levels, in percent, and the user's remembered choice.

    Only whole multiples are offered: each pixel of the 100 % picture becomes an N x N block, so
    the pixel art and the pixel font stay sharp. */
namespace zoom
{
inline constexpr std::array<int, 3> kLevels { 100, 200, 300 };

/** The offered level nearest to a host's or desktop's scale (1.0 = 100 %); 100 for a scale that is
    not a finite positive number. */
int nearestLevel (double scale);

/** True for one of kLevels. */
bool isLevel (int percent);

/** The editor's size at 100 %. */
inline constexpr int kEditorWidth = 760, kEditorHeight = 600;

/** Whether a window showing the editor at a level fits a screen's area: the editor at that
    level and the window's own parts around it (`chrome`: title bar, banner, frame), all in the
    framework's pixels, each of which it draws as `frameworkScale` screen pixels. */
bool fits (int percent, juce::Rectangle<int> area, juce::Point<int> chrome, double frameworkScale);

/** The largest level that fits (see fits); the first level when none does. */
int largestLevelThatFits (juce::Rectangle<int> area, juce::Point<int> chrome, double frameworkScale);

/** The per-user file that keeps the chosen zoom for every format: <config folder>/Zestbox/editor.settings. */
juce::File settingsFile();

/** The zoom the file holds: nothing when the file does not exist (the host or desktop decides),
    100 when it exists but cannot be read or holds anything but one offered level. */
std::optional<int> readChoice (const juce::File& file);

/** Keeps a chosen level in the file, replacing it whole; false when it cannot be written. */
bool writeChoice (const juce::File& file, int percent);
} // namespace zoom
