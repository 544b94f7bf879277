#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <functional>

namespace zestbox_lv2
{
/** The window the host embeds: it holds the editor as a child, so the editor's zoom (its
    transform) is drawn by the editor's own pixel-block cache rather than smoothed by the window,
    and it takes the editor's zoomed size, telling the host each time it changes.

    The size is told twice, and the same both times: through ui:resize, and in the X window's
    size hints (its smallest, largest and natural size), which X11 embedding layers such as
    suil's read as the size the UI wants. The framework writes hints of its own at each resize
    that name neither. */
class EditorWindow : public juce::Component
{
public:
    EditorWindow (juce::Component& editor, std::function<void (int width, int height)> sizeChanged);
    ~EditorWindow() override;

    void childBoundsChanged (juce::Component* child) override;
    /** Once on the desktop: the window's hints name its size from the start. */
    void parentHierarchyChanged() override;

private:
    void fitEditor();
    void writeSizeHints();

    juce::Component& editor;
    std::function<void (int, int)> onSizeChanged;
    void* hintsDisplay = nullptr; // a connection of our own to the X server, for the hints
};

/** Finds ui:scaleFactor in a host's options: at instantiation (the options feature) and later
    (the options interface's set call). Needs urid:map; without it no scale is ever found. */
class ScaleOption
{
public:
    explicit ScaleOption (const LV2_Feature* const* features);

    /** The scale among the options, or 0 when they hold none (or not a positive float). */
    float find (const LV2_Options_Option* options) const;
    /** The scale among the options given at instantiation. */
    float initial() const { return find (initialOptions); }

private:
    LV2_URID scaleKey = 0, floatType = 0;
    const LV2_Options_Option* initialOptions = nullptr;
};
} // namespace zestbox_lv2
