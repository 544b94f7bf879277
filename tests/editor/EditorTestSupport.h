#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/EditorProbe.h"
#include "editor/ZoomChoice.h"
#include "support/ProcessorFixture.h"

namespace editortest
{
inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

inline juce::Colour buttonFace (juce::Button& button)
{
    return button.findColour (juce::TextButton::buttonColourId);
}

inline juce::StringArray circuitItems (juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    return items;
}

/** Moves a control the way a drag or a typed value does: listeners, and so the attachment, hear it. */
inline void moveTo (juce::Slider& slider, double value)
{
    slider.setValue (value, juce::sendNotificationSync);
}

/** A processor with its editor open, headless. Ticks are run by hand: the editor ticks from
    its window's refresh, and a headless editor has no window, so a test sees exactly the ticks
    it asks for. */
class EditorTest : public ::testing::Test
{
protected:
    EditorTest() { open(); }
    ~EditorTest() override { editor.reset(); }

    void open()
    {
        editor = std::make_unique<ZestboxAudioProcessorEditor> (processor);
        probe = std::make_unique<EditorProbe> (*editor);
    }

    void tick() { editor->tick(); }

    void switchMultiband (bool on)
    {
        if (isOn() != on)
            EditorProbe::click (probe->multibandButton());
    }

    bool isOn() { return realValue (processor, "multiband") > 0.5f; }

    ZestboxAudioProcessor processor;
    std::unique_ptr<ZestboxAudioProcessorEditor> editor;
    std::unique_ptr<EditorProbe> probe;
};

/** An editor opened without a saved zoom choice (and leaving none behind), shown as in a window
    so that repaints reach its picture cache. */
class ShownEditorTest : public EditorTest
{
protected:
    ShownEditorTest()
    {
        zoom::settingsFile().deleteFile();
        open();
        editor->setVisible (true);
    }
    ~ShownEditorTest() override { zoom::settingsFile().deleteFile(); }
};
} // namespace editortest
