#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "editor/FramePacing.h"
#include "look/SauceLogos.h"
#include "look/SauceLookAndFeel.h"
#include "look/SauceWaveformView.h"
#include "processor/ZestboxAudioProcessor.h"

/** The processor's window content: one fixed 760 x 600 component with every control of the
    effect, bound to the parameters, and a 33 ms tick that keeps the view in step with the
    processor (the shown sauce and band, the read-outs, the meter and the scope).

    Zoomed, the whole component is scaled by a whole number (200 %, 300 %) through its transform,
    so layout, click targets and drags scale with it, and its picture is drawn at 100 % and
    enlarged in pixel blocks (PixelBlockCache). The zoom follows the host's or desktop's scale
    unless the user chose one from the background's right-click menu.

    Message thread only. Everything the user changes goes through a parameter; the editor keeps
    only the band it shows and what its last refresh applied. */
class ZestboxAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit ZestboxAudioProcessorEditor (ZestboxAudioProcessor& p);
    ~ZestboxAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** The 33 ms tick, called from the window's refresh (FramePacing). */
    void tick();
    /** Whether anything waits to be drawn: the tick, or the user, changed something. */
    bool hasChangesToShow() const;
    /** The user works with the window around the editor (the Standalone's Options menu): frames
        come at the full rate. */
    void userAtWork() { framePacing.wake(); }
    void mouseDown (const juce::MouseEvent& event) override;

    /** The host's content scale (VST3 content scale, LV2 ui:scaleFactor): the zoom follows it,
        rounded to an offered level, unless the user chose one. */
    void setScaleFactor (float newScale) override;
    /** The zoom shown, in percent. */
    int zoomPercent() const { return shownZoom; }
    /** The user's choice of zoom: shown at once and kept for this user in every format. */
    void chooseZoom (int percent);
    /** The zoom levels with the shown one ticked; an item's id is its level in percent. In the
        Standalone, a level whose window would not fit its screen's free area cannot be chosen. */
    juce::PopupMenu zoomMenu() const;
    /** The Standalone's screen changed, or its window moved to another: the zoom is fitted to it
        again (the largest level not above the one asked for whose window fits), and the window
        kept on it. */
    void screenChanged();

    /** The sauce the view shows: "sauce" in single mode, the selected band's in multiband. */
    int effectiveSauce() const;
    /** The accent of a sauce; kOrange for an index outside 0-4. */
    static juce::Colour themeForSauce (int sauce);

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    // Construction and layout (EditorConstruction.cpp, EditorLayout.cpp).
    void setupKnob (juce::Slider& slider, juce::Label& label, const juce::String& caption,
                    const juce::Colour& colour, int index);
    void layoutContent();

    // Click handlers (EditorClicks.cpp).
    void sauceClicked (int sauce);
    void presetClicked (int preset);
    void bandTabClicked (int band);
    void multibandClicked();
    void bypassClicked();

    // The living side (EditorRefresh.cpp, EditorTimer.cpp).
    void refreshBandUI();
    void updateReadouts();
    /** Shows a read-out's text, formatted only when the number it shows (its value rounded as
        the text rounds it) is not the one shown. */
    static void showReadout (juce::Label& label, long shownValue, const std::function<juce::String()>& text);
    void drainRingsIntoScope();
    float rawValue (const juce::String& id) const;
    bool isMultiband() const;

    void paintContent (juce::Graphics& g);

    // Zoom (EditorZoom.cpp).
    void applyZoom();
    /** Moves the Standalone's window onto its screen as it is at an editor scale. */
    void keepWindowOnScreen (float scale);
    int largestFittingZoom() const;

    // Declaration order is construction order: the look-and-feel outlives every component, and
    // the attachments go before the controls they listen to.
    ZestboxAudioProcessor& audioProcessor;
    SauceLookAndFeel lookAndFeel;
    SauceWaveformView waveView;
    SauceLogoSet logoImages;

    std::array<juce::TextButton, 5> sauceButtons;
    std::array<juce::TextButton, 3> presetButtons;
    std::array<juce::TextButton, 3> bandButtons;
    juce::TextButton multibandButton;
    juce::Label bandLabel, xoverLoCaption, xoverLoValue, xoverHiCaption, xoverHiValue;
    juce::Slider xoverLoSlider, xoverHiSlider;
    int selectedBand = 0;
    juce::Label headerLabel, colourLevelLabel, hintLabel;
    juce::ComboBox circuitBox;
    juce::Label circuitLabel, mixLabel, mixValue, inputLabel, inputValue, outputLabel, outputValue;
    juce::Slider mixSlider, inputSlider, outputSlider;
    juce::ToggleButton bypassButton;
    std::array<juce::Slider, 6> knobs;
    std::array<juce::Label, 6> knobLabels;

    std::array<std::unique_ptr<SliderAttachment>, 6> knobAttachments;
    std::unique_ptr<SliderAttachment> mixAttachment, inputAttachment, outputAttachment, xoverLoAttachment,
        xoverHiAttachment;
    std::unique_ptr<ComboBoxAttachment> circuitAttachment;

    int displayedSauce = -1;
    bool displayedMultiband = false;
    int displayedBand = -1;
    float colourMeterLevel = 0.0f;
    int meterSegmentsShown = -1;
    int knobDragsInProgress = 0; // the tick defers rebinding the knobs until no drag runs

    double requestedScale = 1.0;    // from the host, or the desktop in the Standalone
    double frameworkScale = 1.0;    // what the framework's window already scales by
    std::optional<int> chosenZoom;  // the user's, from the settings file
    int shownZoom = 100;

    // Last, so no tick can come while the members above are made or taken down.
    FramePacing framePacing { *this, [this] { tick(); return hasChangesToShow(); } };
    /** Any pointer activity over the editor or its controls brings the full frame rate back. */
    struct WakeOnPointer : juce::MouseListener
    {
        explicit WakeOnPointer (FramePacing& p) : pacing (p) {}
        void mouseMove (const juce::MouseEvent&) override { pacing.wake(); }
        void mouseEnter (const juce::MouseEvent&) override { pacing.wake(); }
        void mouseExit (const juce::MouseEvent&) override { pacing.wake(); }
        void mouseDown (const juce::MouseEvent&) override { pacing.wake(); }
        void mouseDrag (const juce::MouseEvent&) override { pacing.wake(); }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { pacing.wake(); }
        FramePacing& pacing;
    } wakeOnPointer { framePacing };

    friend struct EditorProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZestboxAudioProcessorEditor)
};
