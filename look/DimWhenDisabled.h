#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** While it lives, everything drawn through the context is composited at half opacity if the
    component is disabled (itself or through a parent), the usual sign of a control that does not
    respond; an enabled component is drawn unchanged. The layout is untouched: a dimmed control
    keeps every pixel position and only lets the background show through. */
class DimWhenDisabled
{
public:
    static constexpr float opacity = 0.5f;

    DimWhenDisabled (juce::Graphics& g, const juce::Component& component)
        : DimWhenDisabled (g, component.isEnabled())
    {
    }

    /** For drawing routines that are told the state instead of reading it from a component. */
    DimWhenDisabled (juce::Graphics& g, bool isEnabled)
        : graphics (g), dimmed (! isEnabled)
    {
        if (dimmed)
            graphics.beginTransparencyLayer (opacity);
    }

    ~DimWhenDisabled()
    {
        if (dimmed)
            graphics.endTransparencyLayer();
    }

    DimWhenDisabled (const DimWhenDisabled&) = delete;
    DimWhenDisabled& operator= (const DimWhenDisabled&) = delete;

private:
    juce::Graphics& graphics;
    const bool dimmed;
};
