/*
 * Fits the window a host embeds around the editor, and reads the UI scale from LV2 options. When
 * the editor's bounds change, fitEditor() adopts its transformed size, refreshes the X size hints
 * and then tells the callback. ScaleOption maps its URIs once at construction, and find() matches
 * any later option list against those numbers.
 */
#include "lv2/EditorWindow.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2_util.h>
#include <lv2/ui/ui.h>

#include <cmath>
#include <cstdint>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zestbox_lv2
{
EditorWindow::EditorWindow (juce::Component& e, std::function<void (int, int)> sizeChanged)
    : editor (e), onSizeChanged (std::move (sizeChanged))
{
    setOpaque (true);
    addAndMakeVisible (editor);
    // This may already call sizeChanged, so whatever the callback uses must be ready before the
    // window is constructed.
    fitEditor();
}

EditorWindow::~EditorWindow()
{
    if (hintsDisplay != nullptr)
        XCloseDisplay (static_cast<Display*> (hintsDisplay));
}

void EditorWindow::childBoundsChanged (juce::Component* child)
{
    if (child == &editor)
        fitEditor();
}

void EditorWindow::parentHierarchyChanged()
{
    writeSizeHints();
}

void EditorWindow::fitEditor()
{
    editor.setTopLeftPosition (0, 0);
    // Maps the bounds through the editor's transform: 400 by 300 at a zoom of 1.5 becomes 600 by
    // 450.
    const auto area = getLocalArea (&editor, editor.getLocalBounds());
    // An unchanged size ends here, so a mere move of the editor does not notify the host.
    if (area.getWidth() == getWidth() && area.getHeight() == getHeight())
        return;
    setSize (area.getWidth(), area.getHeight());
    // After the framework's own hints, which it writes as the window resizes.
    writeSizeHints();
    if (onSizeChanged)
        onSizeChanged (getWidth(), getHeight());
}

void EditorWindow::writeSizeHints()
{
    // There is no native window before the component is on the desktop; parentHierarchyChanged()
    // writes the hints once there is.
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    // Opened on first need and reused for later writes until the destructor closes it.
    if (hintsDisplay == nullptr)
        hintsDisplay = XOpenDisplay (nullptr);
    auto* display = static_cast<Display*> (hintsDisplay);
    if (display == nullptr)
        return;
    // The window's size in the screen's pixels: a plug-in's window is never scaled by the framework.
    const auto size = peer->getBounds().getSmallestIntegerContainer().withZeroOrigin();
    XSizeHints hints {};
    hints.flags = PMinSize | PMaxSize | PBaseSize;
    hints.min_width = hints.max_width = hints.base_width = size.getWidth();
    hints.min_height = hints.max_height = hints.base_height = size.getHeight();
    XSetWMNormalHints (display, (Window) reinterpret_cast<std::uintptr_t> (peer->getNativeHandle()), &hints);
    // Xlib buffers requests, and nothing else on this connection would send them out.
    XFlush (display);
}

ScaleOption::ScaleOption (const LV2_Feature* const* features)
{
    const auto* map = static_cast<const LV2_URID_Map*> (lv2_features_data (features, LV2_URID__map));
    if (map == nullptr || map->map == nullptr)
        return;
    scaleKey = map->map (map->handle, LV2_UI__scaleFactor);
    floatType = map->map (map->handle, LV2_ATOM__Float);
    // Only the pointer is kept, so initial() needs the host's array to be still alive.
    initialOptions = static_cast<const LV2_Options_Option*> (lv2_features_data (features, LV2_OPTIONS__options));
}

float ScaleOption::find (const LV2_Options_Option* options) const
{
    if (options == nullptr || scaleKey == 0)
        return 0.0f;
    // The list ends with an option whose key and value are both empty.
    for (const auto* option = options; option->key != 0 || option->value != nullptr; ++option)
        if (option->key == scaleKey && option->type == floatType && option->size == sizeof (float) && option->value != nullptr)
        {
            const float scale = *static_cast<const float*> (option->value);
            // The first match ends the search even when its value is unusable: -1 or infinity
            // gives 0.
            return std::isfinite (scale) && scale > 0.0f ? scale : 0.0f;
        }
    return 0.0f;
}
} // namespace zestbox_lv2
