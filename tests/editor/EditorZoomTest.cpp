// The zoom: where the level comes from (host, saved choice, broken file), the picture at 200 %
// and 300 % (the 100 % picture in N x N blocks), and clicks landing on the controls they aim at.
#include "EditorTestSupport.h"

#include "editor/ZoomChoice.h"

#include <vector>

using namespace editortest;

namespace
{
/** The 100 % picture with every pixel made a factor x factor block. */
juce::Image enlarged (const juce::Image& source, int factor)
{
    juce::Image result (juce::Image::ARGB, source.getWidth() * factor, source.getHeight() * factor, false,
                        juce::SoftwareImageType());
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < result.getHeight(); ++y)
        for (int x = 0; x < result.getWidth(); ++x)
            to.setPixelColour (x, y, from.getPixelColour (x / factor, y / factor));
    return result;
}

/** Share of pixels whose colours are identical (same size required). */
double identicalShare (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    long same = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            same += da.getPixelColour (x, y) == db.getPixelColour (x, y) ? 1 : 0;
    return (double) same / ((double) a.getWidth() * (double) a.getHeight());
}

/** Every test starts without a saved choice and leaves none behind. */
class ZoomTest : public ShownEditorTest
{
protected:
    juce::Rectangle<int> shownArea() const { return editor->getLocalBounds().transformedBy (editor->getTransform()); }
};

// ---- Where the level comes from ----

TEST (ZoomLevels, AScaleRoundsToTheNearestOfferedLevel)
{
    const std::pair<double, int> cases[] = { { 1.0, 100 }, { 1.25, 100 }, { 1.5, 100 }, { 1.51, 200 }, { 1.75, 200 },
                                             { 2.0, 200 }, { 2.6, 300 }, { 3.0, 300 }, { 4.0, 300 }, { 0.5, 100 },
                                             { 0.0, 100 }, { -2.0, 100 }, { std::nan (""), 100 } };
    for (const auto& [scale, level] : cases)
        EXPECT_EQ (zoom::nearestLevel (scale), level) << scale;
}

// The Standalone offers the levels whose window fits the screen's free area: the editor at the
// level and what the window has around it (here a 26-pixel title bar and a window manager's
// 4 x 25 frame), in the framework's pixels when it draws each as `frameworkScale` of the screen's.
TEST (ZoomLevels, TheLevelsThatFitAScreen)
{
    struct Case
    {
        int width, height;
        double frameworkScale;
        std::vector<int> fitting;
    };
    const Case cases[] = {
        { 800, 600, 1.0, { 100 } },            // not even 100 % fits: it is shown all the same
        { 1280, 1024, 1.0, { 100 } },
        { 1920, 1080, 1.0, { 100 } },          // 200 % is 1200 high
        { 1920, 1200, 1.0, { 100 } },          // with the title bar and frame, 1200 is not enough
        { 1920, 1300, 1.0, { 100, 200 } },
        { 2560, 1440, 1.0, { 100, 200 } },
        { 2560, 1600, 1.0, { 100, 200 } },     // 300 % is 2280 x 1800
        { 2400, 2000, 1.0, { 100, 200, 300 } },
        { 3840, 2160, 1.0, { 100, 200, 300 } },
        { 1920, 1080, 2.0, { 100, 200, 300 } }, // a 3840 x 2160 screen the framework scales by 2
        { 1280, 800, 2.0, { 100, 200 } },       // 2560 x 1600 at 2: 300 % is 1140 x 900 of its pixels
        { 1280, 720, 2.0, { 100, 200 } },
        { 1280, 600, 2.0, { 100 } },
    };
    const juce::Point<int> chrome { 4, 26 + 25 };
    for (const auto& c : cases)
    {
        std::vector<int> fitting;
        for (const int level : zoom::kLevels)
            if (zoom::fits (level, { 0, 0, c.width, c.height }, chrome, c.frameworkScale))
                fitting.push_back (level);
        if (fitting.empty())
            fitting.push_back (zoom::kLevels.front());
        EXPECT_EQ (fitting, c.fitting) << c.width << " x " << c.height << " at " << c.frameworkScale;
        EXPECT_EQ (zoom::largestLevelThatFits ({ 0, 0, c.width, c.height }, chrome, c.frameworkScale), c.fitting.back());
    }
}

TEST (ZoomSettingsFile, ReadsOneOfferedLevelAndAnythingElseAsOneHundred)
{
    const auto folder = juce::File::createTempFile ("zoom-settings");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("editor.settings");

    EXPECT_FALSE (zoom::readChoice (file).has_value()); // no file: the host decides

    const std::pair<const char*, int> cases[] = {
        { "zoom=200\n", 200 }, { "zoom=300", 300 }, { "  zoom=100 \n", 100 },
        { "zoom=150\n", 100 },   { "zoom=2000", 100 }, { "zoom=-200", 100 }, { "zoom=", 100 },
        { "zoom=20x", 100 },    { "size=200", 100 },  { "", 100 },         { "\xff\xfe\x00z", 100 },
    };
    for (const auto& [text, expected] : cases)
    {
        ASSERT_TRUE (file.replaceWithText (text));
        EXPECT_EQ (zoom::readChoice (file), expected) << text;
    }

    // Too long to be ours, and a folder where the file should be.
    ASSERT_TRUE (file.replaceWithText ("zoom=200" + juce::String::repeatedString (" ", 200)));
    EXPECT_EQ (zoom::readChoice (file), 100);
    ASSERT_TRUE (file.deleteFile() && file.createDirectory());
    EXPECT_EQ (zoom::readChoice (file), 100);
    ASSERT_TRUE (file.deleteRecursively());

    // A written choice reads back; a level not offered is not written.
    EXPECT_TRUE (zoom::writeChoice (file, 300));
    EXPECT_EQ (zoom::readChoice (file), 300);
    EXPECT_EQ (file.loadFileAsString(), "zoom=300\n") << "one line, as the README shows it";
    EXPECT_FALSE (zoom::writeChoice (file, 150));
    EXPECT_EQ (zoom::readChoice (file), 300);
    folder.deleteRecursively();
}

TEST_F (ZoomTest, AHostScaleOfTwoMakesTheEditorFifteenTwentyByTwelveHundred)
{
    EXPECT_EQ (editor->zoomPercent(), 100);
    EXPECT_EQ (shownArea(), juce::Rectangle<int> (0, 0, 760, 600));

    editor->setScaleFactor (2.0f);
    EXPECT_EQ (editor->zoomPercent(), 200);
    EXPECT_EQ (shownArea(), juce::Rectangle<int> (0, 0, 1520, 1200));
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (0, 0, 760, 600)); // the layout's own size

    editor->setScaleFactor (2.8f);
    EXPECT_EQ (shownArea(), juce::Rectangle<int> (0, 0, 2280, 1800));
    editor->setScaleFactor (1.25f);
    EXPECT_EQ (shownArea(), juce::Rectangle<int> (0, 0, 760, 600));
}

TEST_F (ZoomTest, TheUsersChoiceWinsOverTheHostAndIsKeptForTheNextEditor)
{
    editor->setScaleFactor (2.0f);
    editor->chooseZoom (300);
    EXPECT_EQ (editor->zoomPercent(), 300);
    editor->setScaleFactor (1.0f);
    EXPECT_EQ (editor->zoomPercent(), 300);
    EXPECT_EQ (zoom::readChoice (zoom::settingsFile()), 300);

    // A new editor, as in another session or format: the host asks 200 %, the choice holds.
    open();
    editor->setScaleFactor (2.0f);
    EXPECT_EQ (editor->zoomPercent(), 300);

    // Choosing 100 % is a choice too: it wins over a host's 2.
    editor->chooseZoom (100);
    open();
    editor->setScaleFactor (2.0f);
    EXPECT_EQ (editor->zoomPercent(), 100);
}

TEST_F (ZoomTest, ABrokenSettingsFileGivesOneHundredPercent)
{
    ASSERT_TRUE (zoom::settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (zoom::settingsFile().replaceWithText ("zoom=2\x01\x02 garbage"));
    open();
    editor->setScaleFactor (2.0f);
    EXPECT_EQ (editor->zoomPercent(), 100);
    EXPECT_EQ (shownArea().getWidth(), 760);
}

TEST_F (ZoomTest, TheMenuOffersEveryLevelWithTheShownOneTicked)
{
    editor->setScaleFactor (2.0f);
    const auto menu = editor->zoomMenu();
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();
        texts.add (item.text);
        EXPECT_EQ (item.isTicked, item.itemID == 200) << item.text;
        EXPECT_TRUE (item.isEnabled);
    }
    EXPECT_EQ (texts, juce::StringArray ({ "Zoom 100 %", "Zoom 200 %", "Zoom 300 %" }));
}

// ---- The picture: the 100 % one in blocks ----

struct PictureCase
{
    int sauce;
    bool multiband;
    int zoom;
};

void PrintTo (const PictureCase& c, std::ostream* os)
{
    *os << "sauce " << c.sauce << (c.multiband ? ", multiband" : ", single") << ", " << c.zoom << " %";
}

class ZoomedPicture : public ZoomTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P (ZoomedPicture, IsTheHundredPercentPictureInBlocks)
{
    const auto [sauce, multiband, level] = GetParam();
    switchMultiband (multiband);
    setRealValue (processor, multiband ? ZestboxAudioProcessor::bandId (0, "sauce") : juce::String ("sauce"), (float) sauce);
    processor.colourLevel = 0.4f;
    std::vector<float> wave (3000);
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = 0.8f * std::sin (0.02f * (float) i);
    processor.inputRing.push (wave.data(), (int) wave.size());
    processor.outputRing.push (wave.data(), (int) wave.size());
    tick();
    tick();

    const auto original = probe->freshPicture();
    editor->chooseZoom (level);
    const auto zoomed = probe->shownPicture();
    ASSERT_EQ (zoomed.getWidth(), 760 * level / 100);
    const double share = identicalShare (zoomed, enlarged (original, level / 100));
    RecordProperty ("identical_share", juce::String (share, 6).toStdString());
    EXPECT_EQ (share, 1.0);
}

std::vector<PictureCase> pictureCases()
{
    std::vector<PictureCase> cases;
    for (const int level : { 200, 300 })
        for (const bool multiband : { false, true })
            for (int sauce = 0; sauce < 5; ++sauce)
                cases.push_back ({ sauce, multiband, level });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (SaucesModesAndLevels, ZoomedPicture, ::testing::ValuesIn (pictureCases()));

TEST_F (ZoomTest, AtOneHundredPercentTheShownPictureIsTheFreshOne)
{
    tick();
    EXPECT_EQ (identicalShare (probe->shownPicture(), probe->freshPicture()), 1.0);
}
} // namespace
