// Building the editor: every control styled, wired to its handler and its parameter, then laid
// out and refreshed for the current mode and band; a display that reports no refresh rate is
// given the editor's frame rate.
#include "editor/ZestboxAudioProcessorEditor.h"

#include <algorithm>
#include <vector>

#include "editor/DesktopScale.h"
#include "editor/ZoomChoice.h"
#include "look/Captions.h"
#include "look/EditorPainting.h"
#include "look/Palette.h"
#include "look/PixelBlockCache.h"
#include "look/UiFont.h"

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;

/** The looks of the open editors, oldest first (message thread only). Fonts find their typeface
    through the desktop default alone, so when the editor whose look is the default closes, the
    default passes to the newest editor still open instead of leaving it without its pixel font. */
std::vector<juce::LookAndFeel*>& openEditorLooks()
{
    static std::vector<juce::LookAndFeel*> looks;
    return looks;
}

juce::String text (const char* utf8)
{
    return juce::String::fromUTF8 (utf8);
}

void styleLabel (juce::Label& label, const juce::String& caption, juce::Colour colour)
{
    label.setText (caption, juce::dontSendNotification);
    label.setFont (uiFont());
    label.setColour (juce::Label::textColourId, colour);
}

void styleIdleButton (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, kIdleFace);
    button.setColour (juce::TextButton::textColourOffId, kBrown);
}

void styleHorizontalSlider (juce::Slider& slider, juce::LookAndFeel& look)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setLookAndFeel (&look);
}

void styleReadout (juce::Label& label)
{
    label.setFont (uiFont());
    label.setJustificationType (juce::Justification::centredLeft);
}
} // namespace

ZestboxAudioProcessorEditor::ZestboxAudioProcessorEditor (ZestboxAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    setSize (760, 600);

    // The default look-and-feel also reaches the window around the editor and popup menus.
    // Typefaces resolved under the previous default are cached by font name: drop them, so the
    // editor's default fonts resolve to the pixel typeface.
    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();
    openEditorLooks().push_back (&lookAndFeel);

    logoImages = loadSauceLogos();

    styleLabel (headerLabel, text (captions::header), kBrown);
    addAndMakeVisible (headerLabel);

    colourLevelLabel.setFont (uiFont (12.0f, juce::Font::bold));
    colourLevelLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (colourLevelLabel);

    styleLabel (hintLabel, text (captions::hintSingle), kHintText);
    addAndMakeVisible (hintLabel);

    for (int i = 0; i < (int) sauceButtons.size(); ++i)
    {
        auto& button = sauceButtons[(size_t) i];
        button.setButtonText (text (captions::sauceButtons[i]));
        styleIdleButton (button);
        button.onClick = [this, i] { sauceClicked (i); };
        addAndMakeVisible (button);
    }

    for (int i = 0; i < (int) presetButtons.size(); ++i)
    {
        auto& button = presetButtons[(size_t) i];
        styleIdleButton (button);
        button.onClick = [this, i] { presetClicked (i); };
        addAndMakeVisible (button);
    }

    styleLabel (bandLabel, text (captions::bands), kBrown);
    addAndMakeVisible (bandLabel);

    static const auto& bandNames = captions::bandNames;
    for (int i = 0; i < (int) bandButtons.size(); ++i)
    {
        auto& button = bandButtons[(size_t) i];
        button.setButtonText (text (bandNames[i]));
        styleIdleButton (button);
        button.onClick = [this, i] { bandTabClicked (i); };
        addAndMakeVisible (button);
    }

    styleIdleButton (multibandButton);
    multibandButton.onClick = [this] { multibandClicked(); };
    addAndMakeVisible (multibandButton);

    styleLabel (xoverLoCaption, text (captions::crossoverLow), kBrown);
    styleLabel (xoverHiCaption, text (captions::crossoverHigh), kBrown);
    for (auto* readout : { &xoverLoValue, &xoverHiValue })
        styleReadout (*readout);

    // The crossover row is tight: "10000 Hz" needs 49 of its 52 pixels, so these labels give up
    // the default side margins.
    for (auto* label : { &xoverLoCaption, &xoverLoValue, &xoverHiCaption, &xoverHiValue })
    {
        label->setBorderSize (juce::BorderSize<int> (1, 0, 1, 0));
        addAndMakeVisible (*label);
    }

    for (auto* slider : { &xoverLoSlider, &xoverHiSlider })
    {
        styleHorizontalSlider (*slider, lookAndFeel);
        addAndMakeVisible (*slider);
    }

    styleLabel (circuitLabel, text (captions::circuit), kBrown);
    addAndMakeVisible (circuitLabel);
    circuitBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (circuitBox);

    styleLabel (mixLabel, text (captions::mix), kBrown);
    addAndMakeVisible (mixLabel);
    styleReadout (mixValue);
    addAndMakeVisible (mixValue);

    styleLabel (inputLabel, text (captions::inputGain), kBrown);
    addAndMakeVisible (inputLabel);
    inputValue.setFont (uiFont());
    addAndMakeVisible (inputValue);

    styleLabel (outputLabel, text (captions::outputGain), kBrown);
    addAndMakeVisible (outputLabel);
    outputValue.setFont (uiFont());
    addAndMakeVisible (outputValue);

    for (auto* slider : { &mixSlider, &inputSlider, &outputSlider })
    {
        styleHorizontalSlider (*slider, lookAndFeel);
        addAndMakeVisible (*slider);
    }

    // A toggle button flips its own tick when clicked; the editor's next frame then sets tick
    // and text from the parameter. Its face colour and text show the state, so it needs no tick
    // box.
    SauceLookAndFeel::showStateOnFace (bypassButton);
    bypassButton.setButtonText (text (captions::effectActive));
    bypassButton.setColour (juce::TextButton::buttonColourId, kBypassActiveFace);
    bypassButton.onClick = [this] { bypassClicked(); };
    addAndMakeVisible (bypassButton);

    addAndMakeVisible (waveView);

    for (int i = 0; i < (int) knobs.size(); ++i)
        setupKnob (knobs[(size_t) i], knobLabels[(size_t) i], text (captions::knobs[i]),
                   kControlColours[(size_t) i], i);

    auto& state = audioProcessor.parameters;
    mixAttachment = std::make_unique<SliderAttachment> (state, ZestboxAudioProcessor::kMix, mixSlider);
    inputAttachment = std::make_unique<SliderAttachment> (state, ZestboxAudioProcessor::kInputGain, inputSlider);
    outputAttachment = std::make_unique<SliderAttachment> (state, ZestboxAudioProcessor::kOutput, outputSlider);
    xoverLoAttachment = std::make_unique<SliderAttachment> (state, ZestboxAudioProcessor::kXoverLo, xoverLoSlider);
    xoverHiAttachment = std::make_unique<SliderAttachment> (state, ZestboxAudioProcessor::kXoverHi, xoverHiSlider);

    layoutContent();
    refreshBandUI();

    // Drawn at 100 % into an image and enlarged in pixel blocks at any zoom; the scope keeps its
    // own enlarged picture, moving at every frame.
    auto* cache = new PixelBlockCache (*this);
    cache->drawLive (waveView);
    setCachedComponentImage (cache);
    if (juce::JUCEApplicationBase::isStandaloneApp())
    {
        requestedScale = desktopWindowScale();
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            frameworkScale = display->scale > 0.0 ? display->scale : 1.0;
    }
    chosenZoom = zoom::readChoice (zoom::settingsFile());
    applyZoom();
    addMouseListener (&wakeOnPointer, true);

    paceUnratedDisplays();
}

ZestboxAudioProcessorEditor::~ZestboxAudioProcessorEditor()
{
    // Detach the look-and-feel before the members go; the desktop default only when it is still
    // ours (another editor may have installed its own since). Typefaces cached through it would
    // otherwise keep deciding the fonts of whatever comes next.
    auto& looks = openEditorLooks();
    looks.erase (std::remove (looks.begin(), looks.end(), &lookAndFeel), looks.end());
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (looks.empty() ? nullptr : looks.back());
        juce::Typeface::clearTypefaceCache();
    }
    removeMouseListener (&wakeOnPointer);
    setLookAndFeel (nullptr);
}

void ZestboxAudioProcessorEditor::setupKnob (juce::Slider& slider, juce::Label& label, const juce::String& caption,
                                             const juce::Colour& colour, int index)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 76, 18);
    slider.setRotaryParameters (1.25f * kPi, 2.75f * kPi, true);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    // The look-and-feel picks the knob picture by this name: it must stay the control index.
    slider.setName (juce::String (index));
    slider.setLookAndFeel (&lookAndFeel);
    // Rebinding a knob mid-drag would end the host's gesture on another parameter than it began.
    slider.onDragStart = [this] { ++knobDragsInProgress; };
    slider.onDragEnd = [this] { knobDragsInProgress = std::max (0, knobDragsInProgress - 1); };
    addAndMakeVisible (slider);

    label.setText (caption, juce::dontSendNotification);
    label.setFont (uiFont());
    label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);
}

void ZestboxAudioProcessorEditor::paint (juce::Graphics& g)
{
    paintContent (g);
}

void ZestboxAudioProcessorEditor::paintContent (juce::Graphics& g)
{
    paintEditorContent (g, displayedSauce, colourMeterLevel, logoImages);
}

void ZestboxAudioProcessorEditor::resized()
{
    layoutContent();
}
