// A disabled control (a band tab or a crossover slider in single-band mode, a framework control
// that does not apply) must look inactive: drawn in the same place, but dimmed.
#include "ContrastProbe.h"
#include "LookTestSupport.h"

#include <memory>

namespace
{
const juce::Colour kCream { 0xfffff3d6 };
const juce::Colour kIdleFace { 0xffffe8b0 };

struct ControlCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component> (juce::LookAndFeel&)> make;
};

void PrintTo (const ControlCase& c, std::ostream* os) { *os << c.name; }

class DisabledControl : public looktest::LookTest, public ::testing::WithParamInterface<ControlCase>
{
protected:
    /** The control alone on a transparent image, then composited on the editor's cream. */
    juce::Image draw (bool enabled)
    {
        auto control = GetParam().make (look);
        control->setEnabled (enabled);
        return control->createComponentSnapshot (control->getLocalBounds(), true, 1.0f)
            .convertedToFormat (juce::Image::ARGB);
    }
};

TEST_P (DisabledControl, IsDrawnDimmedInTheSamePlace)
{
    const auto enabled = draw (true);
    const auto disabled = draw (false);
    contrast::keepIfAsked (juce::String ("enabled ") + GetParam().name, enabled);
    contrast::keepIfAsked (juce::String ("disabled ") + GetParam().name, disabled);
    ASSERT_EQ (enabled.getBounds(), disabled.getBounds());

    int painted = 0;
    for (int y = 0; y < enabled.getHeight(); ++y)
        for (int x = 0; x < enabled.getWidth(); ++x)
        {
            const auto on = enabled.getPixelAt (x, y);
            const auto off = disabled.getPixelAt (x, y);
            // The same pixels are painted (the layout is kept), each clearly more transparent, so
            // whatever is behind shows through. (A combo box's text is drawn twice, by the box and
            // by its label, and so ends up less transparent than the rest.)
            ASSERT_EQ (on.isTransparent(), off.isTransparent()) << x << "," << y;
            if (on.isTransparent())
                continue;
            ++painted;
            ASSERT_LE (off.getFloatAlpha(), on.getFloatAlpha() * 0.8f) << x << "," << y;
        }
    EXPECT_GT (painted, 100);

    // On the editor's background the dimmed control is visibly paler: its darkest ink is lighter.
    const auto onCream = [] (const juce::Image& control) {
        auto image = looktest::makeImage (control.getWidth(), control.getHeight(), kCream);
        juce::Graphics (image).drawImageAt (control, 0, 0);
        float darkest = 1.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                darkest = juce::jmin (darkest, image.getPixelAt (x, y).getPerceivedBrightness());
        return darkest;
    };
    EXPECT_GT (onCream (disabled), onCream (enabled) + 0.1f);
}

INSTANTIATE_TEST_SUITE_P (
    Controls, DisabledControl,
    ::testing::Values (
        ControlCase { "band_tab",
                      [] (juce::LookAndFeel& look) {
                          auto tab = std::make_unique<juce::TextButton> (juce::String::fromUTF8 ("低"));
                          tab->setLookAndFeel (&look);
                          tab->setColour (juce::TextButton::buttonColourId, kIdleFace);
                          tab->setSize (48, 24);
                          return std::unique_ptr<juce::Component> (std::move (tab));
                      } },
        ControlCase { "crossover_slider",
                      [] (juce::LookAndFeel& look) {
                          auto slider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal,
                                                                        juce::Slider::NoTextBox);
                          slider->setLookAndFeel (&look);
                          slider->setRange (20.0, 20000.0);
                          slider->setValue (2000.0, juce::dontSendNotification);
                          slider->setSize (160, 20);
                          return std::unique_ptr<juce::Component> (std::move (slider));
                      } },
        ControlCase { "tick_box_toggle",
                      [] (juce::LookAndFeel& look) {
                          auto toggle = std::make_unique<juce::ToggleButton> ("Mute audio input");
                          toggle->setLookAndFeel (&look);
                          toggle->setToggleState (true, juce::dontSendNotification);
                          toggle->setSize (160, 24);
                          return std::unique_ptr<juce::Component> (std::move (toggle));
                      } },
        ControlCase { "combo_box",
                      [] (juce::LookAndFeel& look) {
                          auto box = std::make_unique<juce::ComboBox>();
                          box->setLookAndFeel (&look);
                          box->addItemList ({ "Tube", "Tape" }, 1);
                          box->setSelectedId (1, juce::dontSendNotification);
                          box->setSize (150, 24);
                          return std::unique_ptr<juce::Component> (std::move (box));
                      } }));
} // namespace
