// The fixed layout: every component at its own pixel rectangle of the 760 x 600 editor. Nothing
// depends on the editor's current size; the window is not resizable.
#include "editor/ZestboxAudioProcessorEditor.h"

// Sets bounds from constants alone, so running it repeatedly gives the same result; the
// constructor calls it directly and resized() calls it as well.
void ZestboxAudioProcessorEditor::layoutContent()
{
    // A step of 100 with a width of 92 leaves 8 pixels between buttons; the sauce row below keeps
    // the same gap with 148 and 140.
    for (int i = 0; i < (int) presetButtons.size(); ++i)
        presetButtons[(size_t) i].setBounds (452 + 100 * i, 14, 92, 28);
    for (int i = 0; i < (int) sauceButtons.size(); ++i)
        sauceButtons[(size_t) i].setBounds (24 + 148 * i, 88, 140, 28);

    headerLabel.setBounds (24, 122, 140, 20);
    colourLevelLabel.setBounds (636, 122, 100, 20);
    hintLabel.setBounds (24, 168, 712, 16);
    waveView.setBounds (24, 188, 712, 80);

    bandLabel.setBounds (24, 272, 36, 24);
    // A third tab would end at 60 + 120 + 56 = 236, 8 pixels before the multiband button.
    for (int i = 0; i < (int) bandButtons.size(); ++i)
        bandButtons[(size_t) i].setBounds (60 + 60 * i, 272, 56, 24);
    multibandButton.setBounds (244, 272, 96, 24);
    // Caption, slider and value touch (380, 472), so widening one means moving its neighbours.
    xoverLoCaption.setBounds (348, 272, 32, 24);
    xoverLoSlider.setBounds (380, 272, 92, 24);
    xoverLoValue.setBounds (472, 272, 52, 24);
    xoverHiCaption.setBounds (532, 272, 32, 24);
    xoverHiSlider.setBounds (564, 272, 92, 24);
    xoverHiValue.setBounds (656, 272, 52, 24);

    // Knob and label share x and width to stay centred on each other; a sixth pair spans 634 to
    // 750.
    for (int i = 0; i < (int) knobs.size(); ++i)
    {
        knobs[(size_t) i].setBounds (24 + 122 * i, 300, 116, 140);
        knobLabels[(size_t) i].setBounds (24 + 122 * i, 444, 116, 22);
    }

    circuitLabel.setBounds (24, 504, 64, 32);
    circuitBox.setBounds (92, 504, 140, 32);
    mixLabel.setBounds (252, 504, 80, 32);
    mixSlider.setBounds (336, 504, 156, 32);
    mixValue.setBounds (496, 504, 56, 32);
    bypassButton.setBounds (640, 504, 96, 32);

    inputLabel.setBounds (24, 556, 64, 24);
    inputSlider.setBounds (92, 556, 220, 24);
    inputValue.setBounds (316, 556, 60, 24);
    outputLabel.setBounds (400, 556, 64, 24);
    outputSlider.setBounds (468, 556, 200, 24);
    outputValue.setBounds (672, 556, 64, 24);
}
