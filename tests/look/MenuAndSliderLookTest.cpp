/*
 * Calls the drawing methods of SauceLookAndFeel directly, mostly without a live component tree,
 * and checks the pixels they leave in a software image. The combo box, popup menu and horizontal
 * slider tests share a fixture that sets a known accent, so accent pixels can be told from the
 * fixed brown, paper, pale and tan. Most probes are exact, which also demands hard edges; only the
 * dimmed menu items are compared with a small tolerance. The last tests compare other slider
 * styles with the stock JUCE drawing.
 */
#include "LookTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace
{
const juce::Colour kBrown { 0xff4a2e1a };
const juce::Colour kPale { 0xffefe0c8 };
const juce::Colour kPaper { 0xfffff8e8 };
const juce::Colour kTan { 0xffe0c090 };
const juce::Colour kAccent { 0xff1e88e5 };

/** The largest difference of one colour channel between two opaque colours. */
int channelDistance (juce::Colour a, juce::Colour b)
{
    // Alpha is left out, so both colours have to be opaque for the result to mean anything.
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

class LookWithAccent : public looktest::LookTest
{
protected:
    // Set before each test body runs, since every test gets a fresh look. The tests draw with this
    // look, so the accent they find must have come from this field.
    LookWithAccent() { look.accentColour = kAccent; }
};

// ---------------------------------------------------------------------------------------------
// Combo box

using ComboBoxLook = LookWithAccent;

TEST_F (ComboBoxLook, DrawsAShadowedPaperBoxWithASteppedAccentArrow)
{
    constexpr int w = 120, h = 24, cy = h / 2;
    juce::ComboBox box;
    box.setSize (w, h);
    box.addItem ("Tube", 1);
    box.setSelectedId (1, juce::dontSendNotification);

    const auto image = looktest::render (w, h, [&] (juce::Graphics& g) {
        // Only the look's own method runs here. The box's child label is not painted, so any text
        // found below was drawn by drawComboBox itself.
        look.drawComboBox (g, w, h, false, 0, 0, w, h, box);
    });

    EXPECT_EQ (image.getPixelAt (w - 1, h - 1), kBrown); // shadow
    EXPECT_EQ (image.getPixelAt (0, 0), kBrown);         // outline
    // The face is w - 2 by h - 2, here 118 by 22, so column 117 is the last of its outline and the
    // two columns after it belong to the shadow.
    EXPECT_EQ (image.getPixelAt (w - 3, h / 2), kBrown);
    EXPECT_EQ (image.getPixelAt (60, h - 5), kPaper);

    // Rows of 10, 6 and 2 accent pixels, each two high, narrowing downwards.
    struct Step { int left, width, top; };
    // With w = 120 and cy = 12 the steps start at columns 100, 102 and 104 and rows 8, 11 and 14.
    // All three are centred on x = 105, and the pixels on either side of each row are checked so
    // that a step cannot be too wide.
    for (const auto& step : { Step { w - 20, 10, cy - 4 }, Step { w - 18, 6, cy - 1 }, Step { w - 16, 2, cy + 2 } })
        for (int row = step.top; row < step.top + 2; ++row)
        {
            EXPECT_NE (image.getPixelAt (step.left - 1, row), kAccent) << row;
            for (int x = step.left; x < step.left + step.width; ++x)
                EXPECT_EQ (image.getPixelAt (x, row), kAccent) << x << "," << row;
            EXPECT_NE (image.getPixelAt (step.left + step.width, row), kAccent) << row;
        }

    // The current text in brown, left of the arrow (inside the outline).
    int ink = 0;
    // These bounds leave out the two-pixel outline and the shadow, which are brown as well and
    // would be taken for text.
    for (int y = 2; y < h - 4; ++y)
        for (int x = 2; x < w - 4; ++x)
            if (image.getPixelAt (x, y) == kBrown)
            {
                ++ink;
                EXPECT_GE (x, 6);
                EXPECT_LT (x, w - 20);
            }
    EXPECT_GT (ink, 10);
}

TEST_F (ComboBoxLook, TheWholeComponentShowsItsTextInBrown)
{
    // The box draws its text and its child label draws it again: both must be brown.
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setBounds (0, 0, 150, 24);
    // The ids count up from 1, so id 2 below selects "Tape".
    box.addItemList ({ "Tube", "Tape" }, 1);
    box.setSelectedId (2, juce::dontSendNotification);
    const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f)
                           .convertedToFormat (juce::Image::ARGB);
    box.setLookAndFeel (nullptr);

    int brownText = 0;
    for (int y = 4; y < 18; ++y)
        for (int x = 2; x < 100; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Two drawings of the same text lie on top of each other here. A label in another
            // colour, or soft edges from either drawing, would leave a third colour and fail.
            ASSERT_TRUE (pixel == kPaper || pixel == kBrown) << x << "," << y;
            brownText += pixel == kBrown ? 1 : 0;
        }
    EXPECT_GT (brownText, 20);
}

// ---------------------------------------------------------------------------------------------
// Popup menu

using PopupMenuLook = LookWithAccent;

TEST_F (PopupMenuLook, BackgroundIsAPaperPanelWithOutlineAndShadow)
{
    constexpr int w = 100, h = 60;
    const auto image = looktest::render (w, h, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, w, h); });

    EXPECT_EQ (image.getPixelAt (0, 0), kBrown);
    EXPECT_EQ (image.getPixelAt (w - 3, h / 2), kBrown); // outline of the (w - 2) x (h - 2) face
    EXPECT_EQ (image.getPixelAt (w - 1, h - 1), kBrown); // shadow
    EXPECT_EQ (image.getPixelAt (w / 2, h / 2), kPaper);
}

TEST_F (PopupMenuLook, SeparatorIsOneTanLineInsetByFour)
{
    constexpr int w = 100, h = 9;
    for (const bool highlighted : { false, true })
    {
        const auto image = looktest::render (w, h, [&] (juce::Graphics& g) {
            // The flags after the area are separator, active, highlighted, ticked and submenu. For
            // a separator neither the text nor the highlight may leave a trace, which is why both
            // highlight states expect the same picture.
            look.drawPopupMenuItem (g, { 0, 0, w, h }, true, true, highlighted, false, false,
                                    "ignored", {}, nullptr, nullptr);
        });

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const bool onLine = y == h / 2 && x >= 4 && x < w - 4;
                // With h = 9 the line is row 4, from column 4 to 95. Every other pixel must stay
                // fully transparent.
                ASSERT_EQ (looktest::argbAt (image, x, y), onLine ? kTan.getARGB() : 0u) << x << "," << y;
            }
    }
}

TEST_F (PopupMenuLook, HighlightedItemFillsWithAWashOfTheAccentBehindInsetBrownText)
{
    constexpr int w = 100, h = 20;
    // Per channel: (0x1e + 0xff) / 2 = 0x8e, (0x88 + 0xf8) / 2 = 0xc0 and (0xe5 + 0xe8) / 2 =
    // 0xe6, fractions dropped.
    const juce::Colour wash { 0xff8ec0e6 }; // kAccent and paper half and half
    const auto image = looktest::render (w, h, [&] (juce::Graphics& g) {
        look.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, true, false, false,
                                "Tape saturation wide", {}, nullptr, nullptr);
    });

    // Opposite corners show that the wash fills the whole item, with no inset of its own.
    EXPECT_EQ (image.getPixelAt (0, 0), wash);
    EXPECT_EQ (image.getPixelAt (w - 1, h - 1), wash);

    int ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.getPixelAt (x, y) != wash)
            {
                ++ink;
                EXPECT_EQ (image.getPixelAt (x, y), kBrown) << x << "," << y;
                EXPECT_GE (x, 8);
                EXPECT_LT (x, w - 8);
            }
    EXPECT_GT (ink, 20);
}

// The current choice of a menu (the zoom level) is ticked; an item that cannot be chosen is
// dimmed; neither moves the text, so the items of a menu line up.
TEST_F (PopupMenuLook, ATickedItemShowsABrownTickBeforeItsTextAndADisabledOneIsDimmed)
{
    constexpr int w = 140, h = 20;
    const auto draw = [&] (bool active, bool ticked) {
        return looktest::render (w, h, [&] (juce::Graphics& g) {
            // An opaque ground is needed because dimmed ink is compared as a blend with paper, and
            // channelDistance ignores alpha.
            g.fillAll (kPaper);
            look.drawPopupMenuItem (g, { 0, 0, w, h }, false, active, false, ticked, false, "Zoom 200 %", {}, nullptr, nullptr);
        });
    };
    // The enabled, unticked item is the reference for the three other combinations, so it is not
    // in the list of cases; its own columns are checked after the loop.
    const auto plain = draw (true, false);
    const juce::Rectangle<int> tickColumn { 0, 0, 20, h }, textColumn { 20, 0, w - 20, h };

    struct Case { bool active, ticked; };
    for (const auto c : { Case { true, true }, Case { false, false }, Case { false, true } })
    {
        SCOPED_TRACE (juce::String (c.active ? "enabled" : "disabled") + (c.ticked ? ", ticked" : ""));
        const auto image = draw (c.active, c.ticked);

        // The tick: brown (or half of it) cells only in the column before the text, a stepped
        // mark taller than one row and wider than one cell.
        const auto ink = c.active ? kBrown : kBrown.interpolatedWith (kPaper, 0.5f);
        juce::Rectangle<int> mark;
        for (int y = 0; y < h; ++y)
            for (int x = tickColumn.getX(); x < tickColumn.getRight(); ++x)
                if (image.getPixelAt (x, y) != kPaper)
                {
                    EXPECT_LE (channelDistance (image.getPixelAt (x, y), ink), 3) << x << "," << y;
                    // Grows into the bounding box of all ink in the tick column. It stays empty if
                    // there is none, which is what an unticked item must give.
                    mark = mark.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : mark.getUnion ({ x, y, 1, 1 });
                }
        EXPECT_EQ (! mark.isEmpty(), c.ticked);
        if (c.ticked)
        {
            EXPECT_GE (mark.getWidth(), 8);
            EXPECT_GE (mark.getHeight(), 6);
            EXPECT_GE (mark.getX(), 4);
        }

        // The text where it always is: the same pixels, or the same ones at half strength.
        for (int y = 0; y < h; ++y)
            for (int x = textColumn.getX(); x < textColumn.getRight(); ++x)
            {
                // Blending paper with paper gives paper again, so one formula covers both the ink
                // and the ground of a dimmed item.
                const auto expected = c.active ? plain.getPixelAt (x, y) : plain.getPixelAt (x, y).interpolatedWith (kPaper, 0.5f);
                ASSERT_LE (channelDistance (image.getPixelAt (x, y), expected), 3) << x << "," << y;
            }
    }
    // The unticked enabled item has ink only in its text.
    EXPECT_EQ (looktest::countDifferences (plain, looktest::render (w, h, [&] (juce::Graphics& g) { g.fillAll (kPaper); }), tickColumn), 0);
    EXPECT_GT (looktest::countDifferences (plain, looktest::render (w, h, [&] (juce::Graphics& g) { g.fillAll (kPaper); }), textColumn), 20);
}

// ---------------------------------------------------------------------------------------------
// Linear slider

class LinearSliderLook : public LookWithAccent
{
protected:
    // The track starts at 10 and the image has another 10 columns after it, so the drawing is
    // tested with an offset and not only from column 0.
    static constexpr int x0 = 10, width = 200, height = 20, trackY = height / 2;

    juce::Image drawHorizontal (float thumbPos)
    {
        return looktest::render (x0 + width + 10, height, [&] (juce::Graphics& g) {
            look.drawLinearSlider (g, x0, 0, width, height, thumbPos, (float) x0, (float) (x0 + width),
                                   juce::Slider::LinearHorizontal, slider);
        });
    }

    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
};

TEST_F (LinearSliderLook, HorizontalTrackFillsWithTheAccentUpToAPaperThumb)
{
    constexpr int thumb = 110;
    const auto image = drawHorizontal ((float) thumb);

    // The track is 8 rows high, 6 to 13, and centred on trackY = 10. Inside the frame that leaves
    // rows 8 to 11 and columns 12 to 207 for the fill.
    EXPECT_EQ (image.getPixelAt (x0, trackY), kBrown);          // track frame, 2 thick
    EXPECT_EQ (image.getPixelAt (x0 + 1, trackY - 4), kBrown);
    EXPECT_EQ (image.getPixelAt (x0 + 50, trackY + 3), kBrown);
    EXPECT_EQ (looktest::argbAt (image, x0 + 50, trackY - 5), 0u);
    EXPECT_EQ (image.getPixelAt (x0 + width - 1, trackY), kBrown);

    EXPECT_EQ (image.getPixelAt (x0 + 2, trackY - 2), kAccent); // filled part
    EXPECT_EQ (image.getPixelAt (thumb - 8, trackY + 1), kAccent);
    EXPECT_EQ (image.getPixelAt (thumb + 8, trackY), kPale);    // empty part
    EXPECT_EQ (image.getPixelAt (x0 + width - 3, trackY + 1), kPale);

    // The thumb at 110 covers columns 103 to 116 over the full height. Its face is columns 105 to
    // 114, and the mark in it is columns 108 to 111, rows 5 to 14. The pixels just outside each
    // part pin its size.
    EXPECT_EQ (image.getPixelAt (thumb - 7, 0), kBrown);        // thumb outline, 14 wide
    EXPECT_EQ (image.getPixelAt (thumb + 6, height - 1), kBrown);
    EXPECT_EQ (looktest::argbAt (image, thumb + 7, 0), 0u);
    EXPECT_EQ (image.getPixelAt (thumb - 5, 2), kPaper);        // face
    EXPECT_EQ (image.getPixelAt (thumb + 4, height - 3), kPaper);
    EXPECT_EQ (image.getPixelAt (thumb - 2, 5), kAccent);       // mark
    EXPECT_EQ (image.getPixelAt (thumb + 1, height - 6), kAccent);
    EXPECT_EQ (image.getPixelAt (thumb - 3, 5), kPaper);
    EXPECT_EQ (image.getPixelAt (thumb, 4), kPaper);
}

TEST_F (LinearSliderLook, ThumbLeftOfTheTrackLeavesTheFilledPartEmpty)
{
    // A position of -20 puts the 14-wide thumb wholly off the image, so it hides none of the
    // track. The distance from the track's start to the thumb is negative here and must count as
    // no fill.
    const auto image = drawHorizontal ((float) (x0 - 30));

    for (int x = x0 + 2; x < x0 + width - 2; ++x)
        ASSERT_EQ (image.getPixelAt (x, trackY), kPale) << x;
}

class LinearSliderDelegation : public ::testing::TestWithParam<juce::Slider::SliderStyle>
{
};

// Builds its own look and does not use LookTest, so no default look is installed. The slider has
// no look set either and takes its colours from the desktop default for both drawings, which
// leaves the drawing code as the only difference.
TEST_P (LinearSliderDelegation, OtherStylesAreDrawnExactlyAsTheBaseClassDrawsThem)
{
    constexpr int w = 40, h = 160;
    SauceLookAndFeel look;
    juce::LookAndFeel_V4 base;
    juce::Slider slider (GetParam(), juce::Slider::NoTextBox);
    slider.setSize (w, h);

    const auto draw = [&] (juce::LookAndFeel& drawer) {
        return looktest::render (w, h, [&] (juce::Graphics& g) {
            drawer.drawLinearSlider (g, 0, 0, w, h, 60.0f, 40.0f, 120.0f, GetParam(), slider);
        });
    };
    const auto ours = draw (look);
    const auto theirs = draw (base);

    // Guards the comparison below: two blank images would be equal too.
    EXPECT_GT (looktest::countDifferences (theirs, looktest::makeImage (w, h)), 100);
    EXPECT_EQ (looktest::countDifferences (ours, theirs), 0);
}

INSTANTIATE_TEST_SUITE_P (Styles, LinearSliderDelegation,
                          ::testing::Values (juce::Slider::LinearVertical, juce::Slider::TwoValueHorizontal,
                                             juce::Slider::LinearBar));
} // namespace
