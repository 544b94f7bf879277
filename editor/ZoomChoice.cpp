#include "editor/ZoomChoice.h"

#include <cmath>

namespace zoom
{
namespace
{
constexpr const char* kKey = "zoom=";
// A valid file is one short line; anything much longer is not ours.
constexpr juce::int64 kMaxFileSize = 64;
} // namespace

int nearestLevel (double scale)
{
    if (! std::isfinite (scale) || scale <= 0.0)
        return kLevels.front();
    int best = kLevels.front();
    for (const int level : kLevels)
        if (std::abs (scale * 100.0 - level) < std::abs (scale * 100.0 - best))
            best = level;
    return best;
}

bool isLevel (int percent)
{
    for (const int level : kLevels)
        if (level == percent)
            return true;
    return false;
}

bool fits (int percent, juce::Rectangle<int> area, juce::Point<int> chrome, double frameworkScale)
{
    if (! (frameworkScale > 0.0))
        frameworkScale = 1.0;
    // The framework rounds the zoomed editor's bounds to its own pixels; a hair is no reason to refuse.
    const auto size = [&] (int pixels) { return (int) std::ceil (pixels * percent / 100.0 / frameworkScale - 0.01); };
    return size (kEditorWidth) + chrome.x <= area.getWidth() && size (kEditorHeight) + chrome.y <= area.getHeight();
}

int largestLevelThatFits (juce::Rectangle<int> area, juce::Point<int> chrome, double frameworkScale)
{
    int largest = kLevels.front();
    for (const int level : kLevels)
        if (fits (level, area, chrome, frameworkScale))
            largest = level;
    return largest;
}

juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Zestbox")
        .getChildFile ("editor.settings");
}

std::optional<int> readChoice (const juce::File& file)
{
    if (! file.exists())
        return std::nullopt;
    if (! file.existsAsFile() || file.getSize() > kMaxFileSize)
        return kLevels.front();

    const auto text = file.loadFileAsString().trim();
    if (! text.startsWith (kKey))
        return kLevels.front();
    const auto number = text.fromFirstOccurrenceOf (kKey, false, false);
    if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 3)
        return kLevels.front();
    const int percent = number.getIntValue();
    return isLevel (percent) ? percent : kLevels.front();
}

bool writeChoice (const juce::File& file, int percent)
{
    if (! isLevel (percent) || ! file.getParentDirectory().createDirectory())
        return false;
    // Written beside the file and moved over it, so a crash never leaves half a file.
    juce::TemporaryFile temporary (file);
    // Plain "\n": the framework would write Windows line endings by default.
    return temporary.getFile().replaceWithText (juce::String (kKey) + juce::String (percent) + "\n", false, false, "\n")
           && temporary.overwriteTargetFileWithTemporary();
}
} // namespace zoom
