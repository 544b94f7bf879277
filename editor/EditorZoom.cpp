// The zoom: which level is shown, the right-click menu that chooses one, and the window that
// grows with it. The editor keeps its 760 x 600 coordinates; the zoom is its transform.
#include "editor/ZestboxAudioProcessorEditor.h"

#include "editor/ZoomChoice.h"
#include "look/Captions.h"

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
    for (const int level : zoom::kLevels)
        menu.addItem (level, juce::String::fromUTF8 (captions::zoom) + juce::String (level) + juce::String::fromUTF8 (captions::percent),
                      true, level == shownZoom);
    return menu;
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
    shownZoom = chosenZoom.value_or (zoom::nearestLevel (requestedScale));
    // Where the framework's window already scales (a desktop it reads the scale of), the editor
    // adds only the rest; the picture is still enlarged in blocks, as the cache draws it.
    AudioProcessorEditor::setScaleFactor ((float) (shownZoom / 100.0 / frameworkScale));
    keepWindowOnScreen();
}

void ZestboxAudioProcessorEditor::keepWindowOnScreen()
{
    // A plug-in's window belongs to its host; only the Standalone moves its own.
    if (! juce::JUCEApplicationBase::isStandaloneApp())
        return;
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ZestboxAudioProcessorEditor> (this)] {
        if (safe == nullptr)
            return;
        auto* window = safe->getTopLevelComponent();
        if (window == nullptr || window == safe.getComponent() || ! window->isOnDesktop())
            return;
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());
        if (display == nullptr)
            return;
        const auto area = display->userArea;
        auto bounds = window->getBounds();
        // Too big for the screen: its top-left corner stays on it, so the title bar can be reached.
        bounds.setX (juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - bounds.getWidth()), bounds.getX()));
        bounds.setY (juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - bounds.getHeight()), bounds.getY()));
        if (bounds != window->getBounds())
            window->setBounds (bounds);
    });
}
