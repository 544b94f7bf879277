#pragma once

#include "editor/ZestboxAudioProcessorEditor.h"

/** Named access to the editor's controls and view state for the headless tests, the screenshot
    tool and the benchmark: what a user sees and clicks, without a display. */
struct EditorProbe
{
    explicit EditorProbe (ZestboxAudioProcessorEditor& e) : editor (e) {}

    /** Runs what a mouse click on the button runs: a toggle button flips its tick first. */
    static void click (juce::Button& button)
    {
        if (button.getClickingTogglesState())
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        if (button.onClick)
            button.onClick();
    }

    /** The editor stops ticking by itself, so what its tick would take stays where it is. */
    void stopTicks() { editor.framePacing.stop(); }

    juce::TextButton& sauceButton (int sauce) { return editor.sauceButtons.at ((size_t) sauce); }
    juce::TextButton& presetButton (int preset) { return editor.presetButtons.at ((size_t) preset); }
    juce::TextButton& bandTab (int band) { return editor.bandButtons.at ((size_t) band); }
    juce::TextButton& multibandButton() { return editor.multibandButton; }
    juce::ToggleButton& bypassButton() { return editor.bypassButton; }

    juce::Slider& knob (int control) { return editor.knobs.at ((size_t) control); }
    juce::Label& knobLabel (int control) { return editor.knobLabels.at ((size_t) control); }
    juce::ComboBox& circuitBox() { return editor.circuitBox; }
    juce::Slider& mixSlider() { return editor.mixSlider; }
    juce::Slider& inputSlider() { return editor.inputSlider; }
    juce::Slider& outputSlider() { return editor.outputSlider; }
    juce::Slider& xoverLoSlider() { return editor.xoverLoSlider; }
    juce::Slider& xoverHiSlider() { return editor.xoverHiSlider; }

    juce::Label& colourLevelLabel() { return editor.colourLevelLabel; }
    juce::Label& xoverLoValue() { return editor.xoverLoValue; }
    juce::Label& xoverHiValue() { return editor.xoverHiValue; }
    juce::Label& mixValue() { return editor.mixValue; }
    juce::Label& inputValue() { return editor.inputValue; }
    juce::Label& outputValue() { return editor.outputValue; }
    juce::Label& hintLabel() { return editor.hintLabel; }

    /** The editor drawn from scratch at 100 %, every component painted anew. */
    juce::Image freshPicture()
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        return image;
    }

    /** The editor as a window shows it at its zoom: through its cache, only what was repainted
        since the last picture drawn anew, enlarged by its transform. */
    juce::Image shownPicture()
    {
        const auto area = editor.getLocalBounds().transformedBy (editor.getTransform());
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (editor.getTransform());
        editor.getCachedComponentImage()->paint (g);
        return image;
    }

    /** Shows a zoom as a user's choice would, without keeping it in the user's settings file
        (for the screenshot tool and the benchmark). */
    void showZoom (int percent)
    {
        editor.chosenZoom = percent;
        editor.applyZoom();
    }

    SauceLookAndFeel& lookAndFeel() { return editor.lookAndFeel; }
    SauceWaveformView& waveView() { return editor.waveView; }

    int displayedSauce() const { return editor.displayedSauce; }
    int selectedBand() const { return editor.selectedBand; }
    float colourMeterLevel() const { return editor.colourMeterLevel; }

    ZestboxAudioProcessorEditor& editor;
};
