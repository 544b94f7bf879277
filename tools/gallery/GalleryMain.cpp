// zestbox_gallery: renders every pixel control and the scope, fed through the real engine, into
// one PNG on the editor's cream background, to judge the look without a display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

#include "look/Captions.h"
#include "look/Palette.h"
#include "look/SauceLookAndFeel.h"
#include "look/SauceWaveformView.h"
#include "look/UiFont.h"
#include "processor/FactoryPresets.h"
#include "processor/ZestboxAudioProcessor.h"
#include "tools/common/PathArgument.h"
#include "tools/common/PngFile.h"
#include "tools/common/PluckedSignal.h"

namespace
{
constexpr int kGalleryWidth = 760;
constexpr int kGalleryHeight = 1200;
constexpr float kPi = juce::MathConstants<float>::pi;

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr double kSignalSeconds = 3.0;
constexpr int kRingChunk = 4800; // what the editor drains per tick

// The index goes into the table unchecked, so it must be a valid sauce. fromUTF8 is needed because
// juce::String's plain char constructor is meant for ASCII text.
juce::String sauceTitle (int sauce)
{
    return juce::String::fromUTF8 (captions::sauceHeaders[sauce].title);
}

// Takes the value in the parameter's own units, such as dB, and converts it, because
// setValueNotifyingHost expects 0 to 1. An id the processor does not have is skipped without a
// message.
void setParameter (ZestboxAudioProcessor& processor, const char* id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Runs the test signal through a freshly prepared engine and fills the scope from its rings,
    the way the editor's tick drains them. */
void feedScope (SauceWaveformView& view, int sauce, float drive)
{
    ZestboxAudioProcessor processor;
    // Both parameters are set before prepareToPlay, so the first block already runs with them.
    setParameter (processor, "sauce", (float) sauce);
    setParameter (processor, "drive", drive);
    processor.prepareToPlay (kSampleRate, kBlockSize);
    view.sampleRate = processor.hostSampleRate;

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    std::vector<float> input (kRingChunk), output (kRingChunk);
    // 3 s at 48 kHz is 144000 samples: 281 full blocks of 512 and a last one of 128.
    const int total = (int) (kSignalSeconds * kSampleRate);

    for (int done = 0; done < total; done += kBlockSize)
    {
        const int n = std::min (kBlockSize, total - done);
        // The last argument avoids reallocating, so the shorter final block reuses the memory
        // already there. Old contents need not be kept, since the loop below writes every sample.
        buffer.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
        {
            const float sample = pluckedSignal (done + i, kSampleRate);
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }
        processor.processBlock (buffer, midi);

        // Both rings are drained after each block, so samples do not pile up over the run.
        // pushSamples takes one count for both signals, hence the smaller of the two.
        const int inputCount = processor.inputRing.pop (input.data(), kRingChunk);
        const int outputCount = processor.outputRing.pop (output.data(), kRingChunk);
        view.pushSamples (input.data(), output.data(), std::min (inputCount, outputCount));
    }
    processor.releaseResources();
}

// paintEntireComponent draws from the component's own top left corner, so the origin is moved to
// place it. The saved state puts the origin back on return. The component needs a size beforehand,
// but no parent or window.
void paintAt (juce::Graphics& g, juce::Component& component, int x, int y)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (x, y);
    component.paintEntireComponent (g, false);
}

// y is the top of a strip 14 pixels high. Text wider than the given width is shortened with an
// ellipsis.
void caption (juce::Graphics& g, const juce::String& text, int x, int y, int width = 300)
{
    g.setColour (kBrown);
    g.setFont (uiFont (12.0f, juce::Font::bold));
    g.drawText (text, x, y, width, 14, juce::Justification::centredLeft, true);
}

/** One row of six knobs, named by control index as the editor names them. */
struct KnobRow : juce::Component
{
    KnobRow()
    {
        for (int control = 0; control < 6; ++control)
        {
            auto& knob = knobs[(size_t) control];
            knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 16);
            // JUCE measures these angles clockwise from the top, so the knob sweeps 270 degrees
            // and its middle value, at 2 pi, points straight up.
            knob.setRotaryParameters (1.25f * kPi, 2.75f * kPi, true);
            knob.setRange (0.0, 100.0, 0.1);
            knob.setName (juce::String (control));
            // A step of 110 with a width of 104 leaves 6 pixels between knobs.
            knob.setBounds (control * 110, 0, 104, 122);
            addAndMakeVisible (knob);
        }
        setSize (6 * 110, 122);
    }

    std::array<juce::Slider, 6> knobs;
};

// Paints from top to bottom at fixed positions, so a taller section means moving the ones below it
// and perhaps raising kGalleryHeight. The look is borrowed from main and carries settings between
// sections: currentSauce and accentColour hold until they are set again, so each must be set
// before the controls that depend on it are painted.
juce::Image renderGallery (SauceLookAndFeel& look)
{
    // The software image type keeps the pixels in ordinary memory, so drawing needs no window or
    // graphics device.
    juce::Image image (juce::Image::ARGB, kGalleryWidth, kGalleryHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (kCream);

    // Knobs: every sauce, its six pictures, positions cycling through minimum, middle, maximum.
    KnobRow row;
    row.setLookAndFeel (&look);
    static const double positions[] = { 0.0, 50.0, 100.0 };
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
    {
        const int y = 8 + sauce * 128;
        // One row of knobs serves every sauce, so it has to be painted before the next pass
        // changes the look, colours and values.
        look.currentSauce = sauce;
        for (int control = 0; control < 6; ++control)
        {
            auto& knob = row.knobs[(size_t) control];
            knob.setColour (juce::Slider::rotarySliderFillColourId, sauceAccent (sauce));
            // For sauce 1 the six knobs stand at 50, 100, 0, 50, 100, 0. Each row shows every
            // position twice, and each control moves on one position from row to row.
            knob.setValue (positions[(sauce + control) % 3], juce::dontSendNotification);
        }
        caption (g, sauceTitle (sauce), 12, y + 46, 80);
        paintAt (g, row, 94, y);
    }

    // Buttons in each state.
    const int buttonsY = 654;
    caption (g, "Buttons", 12, buttonsY - 16);
    juce::TextButton idle ("Idle"), down ("Down"), brown ("Brown"), accent ("Ketchup");
    juce::ToggleButton toggleOn ("On"), toggleOff ("Off");
    idle.setColour (juce::TextButton::buttonColourId, kIdleFace);
    down.setColour (juce::TextButton::buttonColourId, kIdleFace);
    // Sets the pressed state directly, as no mouse is there to hold the button down.
    down.setState (juce::Button::buttonDown);
    brown.setColour (juce::TextButton::buttonColourId, kBrown);
    accent.setColour (juce::TextButton::buttonColourId, sauceAccent (0));
    toggleOn.setToggleState (true, juce::dontSendNotification);
    int buttonX = 12;
    // The casts give the list a single element type, which the compiler could not deduce from a
    // mix of TextButton and ToggleButton pointers.
    for (juce::Button* button : { (juce::Button*) &idle, (juce::Button*) &down, (juce::Button*) &brown,
                                  (juce::Button*) &accent, (juce::Button*) &toggleOn, (juce::Button*) &toggleOff })
    {
        button->setLookAndFeel (&look);
        button->setSize (96, 28);
        paintAt (g, *button, buttonX, buttonsY);
        button->setLookAndFeel (nullptr);
        buttonX += 106;
    }

    // Combo box, horizontal slider and an open popup menu.
    const int controlsY = 716;
    look.accentColour = sauceAccent (0);
    caption (g, "Combo box, slider, menu", 12, controlsY - 16);
    juce::ComboBox combo;
    // Item ids count up from 1, because JUCE reserves 0 for no selection. Id 2 below is therefore
    // "Tape".
    combo.addItemList ({ "Tube", "Tape", "Transistor" }, 1);
    combo.setSelectedId (2, juce::dontSendNotification);
    combo.setLookAndFeel (&look);
    combo.setSize (150, 24);
    paintAt (g, combo, 12, controlsY);
    combo.setLookAndFeel (nullptr);

    juce::Slider mix (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    mix.setRange (0.0, 100.0, 1.0);
    mix.setValue (62.0, juce::dontSendNotification);
    mix.setTextBoxStyle (juce::Slider::TextBoxRight, false, 48, 20);
    mix.setLookAndFeel (&look);
    mix.setSize (300, 24);
    paintAt (g, mix, 180, controlsY);
    mix.setLookAndFeel (nullptr);

    {
        // A real PopupMenu would open its own window, so the menu is drawn by calling the look's
        // drawing methods directly, inside a shifted origin.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (540, controlsY);
        constexpr int menuWidth = 180, itemHeight = 20, separatorHeight = 8;
        // Four items and one separator with a margin: 4 * 20 + 8 + 6 = 94. The items start at 2
        // and end at 90, which leaves 4 pixels below them.
        const int menuHeight = 4 * itemHeight + separatorHeight + 6;
        look.drawPopupMenuBackground (g, menuWidth, menuHeight);
        int itemY = 2;
        // Draws one entry and moves itemY, captured by reference, down by its height, so the order
        // of the calls is the order in the menu.
        const auto item = [&] (const juce::String& text, bool separator, bool highlighted, bool ticked) {
            const int height = separator ? separatorHeight : itemHeight;
            look.drawPopupMenuItem (g, { 2, itemY, menuWidth - 6, height }, separator, true, highlighted, ticked,
                                    false, text, {}, nullptr, nullptr);
            itemY += height;
        };
        item ("Tube", false, false, false);
        item ("Tape", false, true, true);
        item ({}, true, false, false);
        item ("Transistor", false, false, false);
        item ("A rather long circuit name", false, false, false);
    }

    // The interface's Chinese texts in the pixel font: each sauce's presets on buttons as the
    // editor shows them, then its circuit names.
    const int textsY = 846;
    caption (g, "Presets and circuits", 12, textsY - 16);
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
    {
        const int y = textsY + sauce * 30;
        caption (g, sauceTitle (sauce), 12, y + 6, 80);
        for (int preset = 0; preset < kPresetsPerSauce; ++preset)
        {
            juce::TextButton button (ZestboxAudioProcessor::presetName (sauce, preset));
            button.setColour (juce::TextButton::buttonColourId, kIdleFace);
            button.setLookAndFeel (&look);
            button.setSize (96, 26);
            // Buttons are 96 wide and 104 apart, so the third ends at 404, clear of the circuit
            // names that start at 432. A fourth preset would run into them.
            paintAt (g, button, 100 + preset * 104, y);
            button.setLookAndFeel (nullptr);
        }
        g.setColour (kBrown);
        g.setFont (uiFont());
        for (int circuit = 0; circuit < sauce::kCircuitsPerSauce; ++circuit)
            g.drawText (ZestboxAudioProcessor::circuitName (sauce, circuit), 432 + circuit * 100, y + 6, 96, 14,
                        juce::Justification::centredLeft, true);
    }

    // The scope, fed through the engine: default Ketchup, then Hot Sauce pushed hard.
    const struct { int sauce; float drive; const char* title; } scopes[] = {
        { 0, 8.5f, "Scope: KETCHUP, drive 8.5 dB" },
        { 4, 24.0f, "Scope: HOT SAUCE, drive 24 dB" },
    };
    int scopeY = 1016;
    for (const auto& s : scopes)
    {
        // A new view for each scope keeps the samples of one sauce out of the next picture. It has
        // to be fed before it is painted.
        SauceWaveformView view;
        view.setSize (712, 80);
        view.accentColour = sauceAccent (s.sauce);
        feedScope (view, s.sauce, s.drive);
        caption (g, s.title, 24, scopeY - 16);
        paintAt (g, view, 24, scopeY);
        // Each scope is 80 high, and the 20 pixels between them hold the next caption. The second
        // one ends at 1196, just inside the image.
        scopeY += 100;
    }

    row.setLookAndFeel (nullptr);
    return image;
}
} // namespace

int main (int argc, char* argv[])
{
    const ToolUsage usage { "zestbox_gallery", "<output.png>",
                            "Renders every pixel control and the engine-fed scope into one PNG on the\n"
                            "editor's background: the knobs of each sauce at minimum, middle and maximum,\n"
                            "buttons in each state, a combo box, a popup menu, a slider, every preset and\n"
                            "circuit name, and the scope after three seconds of plucked tones." };
    // The command line is read before JUCE starts, so --help and mistakes return without setting
    // up the GUI runtime.
    const auto argument = readPathArgument (argc, argv, usage);
    if (argument.shouldExit())
        return argument.exitStatus;

    // Declared before the look and the image, so JUCE is still running when they are destroyed.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    // A relative path counts from the working directory; getChildFile takes an absolute path as it
    // is.
    const auto outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argument.path));

    SauceLookAndFeel look;
    // As in the editor: the default look-and-feel decides which typeface the default font gets.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    // Typefaces cached before the default look was set would still be handed out, so the cache is
    // emptied to make the next lookup ask this look.
    juce::Typeface::clearTypefaceCache();

    const auto image = renderGallery (look);
    // JUCE keeps only a pointer to the default look, so it is cleared before the local object goes
    // away.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    if (! writePngFile (image, outputFile))
    {
        std::cerr << "cannot write " << outputFile.getFullPathName() << "\n";
        return 1;
    }

    // The path goes to stdout and errors to stderr, so a script can capture the path alone.
    std::cout << outputFile.getFullPathName() << "\n";
    return 0;
}
