// The zoom: which level is shown, the right-click menu that chooses one, and the window that
// grows with it. The editor keeps its 760 x 600 coordinates; the zoom is its transform.
#include "editor/ZestboxAudioProcessorEditor.h"

#include "editor/DesktopScale.h"
#include "editor/ZoomChoice.h"
#include "look/Captions.h"

#include <algorithm>

namespace
{
/** The part of a display that windows may take: the framework's user area, which on Linux is
    the whole screen, less the panels of the desktop's work area. */
juce::Rectangle<int> freeArea (const juce::Displays::Display& display)
{
    auto area = display.userArea;
    if (const auto work = desktopWorkArea(); ! work.isEmpty() && display.scale > 0.0)
    {
        const auto physical = juce::Rectangle<int> (work.x, work.y, work.width, work.height).toDouble();
        const auto logical = ((physical - display.topLeftPhysical.toDouble()) / display.scale) + display.totalArea.getTopLeft().toDouble();
        area = area.getIntersection (logical.toNearestIntEdges());
    }
    return area;
}
} // namespace

void ZestboxAudioProcessorEditor::setScaleFactor (float newScale)
{
    requestedScale = newScale;
    applyZoom();
}

void ZestboxAudioProcessorEditor::chooseZoom (int percent)
{
    if (! zoom::isLevel (percent))
        return;
    chosenZoom = percent;
    zoom::writeChoice (zoom::settingsFile(), percent); // unwritable: the choice lasts this session
    applyZoom();
}

juce::PopupMenu ZestboxAudioProcessorEditor::zoomMenu() const
{
    juce::PopupMenu menu;
    const int largest = largestFittingZoom();
    for (const int level : zoom::kLevels)
        menu.addItem (level, juce::String::fromUTF8 (captions::zoom) + juce::String (level) + juce::String::fromUTF8 (captions::percent),
                      level <= largest, level == shownZoom);
    return menu;
}

void ZestboxAudioProcessorEditor::screenChanged()
{
    applyZoom();
}

int ZestboxAudioProcessorEditor::largestFittingZoom() const
{
    // A plug-in's window and its screen belong to the host; the Standalone's window must fit its screen.
    if (! juce::JUCEApplicationBase::isStandaloneApp())
        return zoom::kLevels.back();
    auto* window = getTopLevelComponent();
    if (window == nullptr || window == this || ! window->isOnDesktop())
        return zoom::kLevels.back();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());
    if (display == nullptr)
        return zoom::kLevels.back();

    // What the window has around the editor (title bar, banner, the window manager's frame) stays
    // the same at every zoom.
    const auto editorArea = window->getLocalArea (this, getLocalBounds());
    juce::Point<int> chrome { window->getWidth() - editorArea.getWidth(), window->getHeight() - editorArea.getHeight() };
    if (const auto* peer = window->getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            chrome += { frame->getLeftAndRight(), frame->getTopAndBottom() };
    return zoom::largestLevelThatFits (freeArea (*display), chrome, frameworkScale);
}

void ZestboxAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // Only the background's own clicks: the controls take theirs.
    if (! event.mods.isPopupMenu() || event.eventComponent != this)
        return;
    zoomMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                              [safe = juce::Component::SafePointer<ZestboxAudioProcessorEditor> (this)] (int result) {
                                  if (safe != nullptr && result != 0)
                                      safe->chooseZoom (result);
                              });
}

void ZestboxAudioProcessorEditor::applyZoom()
{
    // The level asked for, or the largest below it whose window fits the screen; what the user
    // chose stays in the settings file for a larger screen.
    shownZoom = std::min (chosenZoom.value_or (zoom::nearestLevel (requestedScale)), largestFittingZoom());
    // Where the framework's window already scales (a desktop it reads the scale of), the editor
    // adds only the rest; the picture is still enlarged in blocks, as the cache draws it.
    const float scale = (float) (shownZoom / 100.0 / frameworkScale);
    // The window first moves to where it fits at its new size, then takes that size: moved
    // after growing past the screen's edge, a window once kept the part that had been off the
    // screen unpainted.
    keepWindowOnScreen (scale);
    AudioProcessorEditor::setScaleFactor (scale);
    keepWindowOnScreen (scale);
}

void ZestboxAudioProcessorEditor::keepWindowOnScreen (float scale)
{
    // A plug-in's window belongs to its host; only the Standalone moves its own.
    if (! juce::JUCEApplicationBase::isStandaloneApp())
        return;
    auto* window = getTopLevelComponent();
    if (window == nullptr || window == this || ! window->isOnDesktop())
        return;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());
    if (display == nullptr)
        return;
    // The window's size with the editor at that scale: what is around the editor stays.
    const auto editorArea = window->getLocalArea (this, getLocalBounds());
    const auto zoomed = getLocalBounds().toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer();
    const int width = window->getWidth() - editorArea.getWidth() + zoomed.getWidth();
    const int height = window->getHeight() - editorArea.getHeight() + zoomed.getHeight();

    // The window manager's frame goes around the window, and must be on the screen too.
    auto area = freeArea (*display);
    if (const auto* peer = window->getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            area = frame->subtractedFrom (area);
    auto position = window->getPosition();
    // Too big for the screen: its top-left corner stays on it, so the title bar can be reached.
    position.x = juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - width), position.x);
    position.y = juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - height), position.y);
    if (position != window->getPosition())
        window->setTopLeftPosition (position);
}
