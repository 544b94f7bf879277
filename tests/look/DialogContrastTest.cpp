// The windows the Standalone application opens from the framework (its title bar, the Options
// menu, the audio settings dialog, the state file choosers and alert boxes), rendered with the
// product's look-and-feel as the desktop default, exactly as the application has it. Every
// piece of text must stand out from what is behind it by at least 4.5:1, read off the pixels.
#include <juce_audio_utils/juce_audio_utils.h>

#include "ContrastProbe.h"
#include "FakeAudioDevice.h"
#include "LookTestSupport.h"
#include "look/Palette.h"

// The framework's own step of its message loop (Linux), declared here because the modal loops
// that would run it are compiled out; tests use it to deliver what the components posted.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void deliverPostedMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

constexpr double kReadable = 4.5; // WCAG AA for body text
// The selected row of a list against the others: the fill alone must show which one it is.
constexpr double kSelectionStandsOut = 1.5;

/** Alert boxes and menus measure the screen they will appear on while laying themselves out;
    headless there is none, so one 1280 x 1024 display is lent while this lives. */
class ScopedVirtualDisplay
{
public:
    ScopedVirtualDisplay()
    {
        if (! displays.displays.isEmpty())
            return;
        juce::Displays::Display display;
        display.totalArea = display.userArea = { 0, 0, 1280, 1024 };
        display.isMain = true;
        display.scale = 1.0;
        display.dpi = 96.0;
        displays.displays.add (display);
        lent = true;
    }

    ~ScopedVirtualDisplay()
    {
        if (lent)
            displays.displays.clear();
    }

private:
    juce::Displays& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    bool lent = false;
};

/** The Standalone's settings dialog content as the framework's wrapper builds it: the device
    selector (MIDI inputs shown, stereo pairs, advanced options shown) under a "Feedback Loop:"
    row holding the input mute toggle, on the window background colour, and as tall as the
    selector asks. */
class SettingsContent : public juce::Component
{
public:
    explicit SettingsContent (juce::AudioDeviceManager& devices)
        : selector (devices, 0, 2, 0, 2, true, false, true, false)
    {
        setOpaque (true);
        muteButton.setClickingTogglesState (true);
        addAndMakeVisible (selector);
        addAndMakeVisible (muteButton);
        addAndMakeVisible (muteLabel);
        muteLabel.attachToComponent (&muteButton, true);
        setSize (500, 550);
        setToRecommendedSize();
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void resized() override
    {
        const juce::ScopedValueSetter<bool> scope (isResizing, true);
        auto r = getLocalBounds();
        const int itemHeight = selector.getItemHeight();
        auto extra = r.removeFromTop (itemHeight);
        muteButton.setBounds (extra.proportionOfWidth (0.35f), itemHeight / 2, extra.proportionOfWidth (0.60f),
                              itemHeight);
        r.removeFromTop (itemHeight / 2);
        selector.setBounds (r);
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (! isResizing && child == &selector)
            setToRecommendedSize();
    }

    juce::ToggleButton muteButton { "Mute audio input" };

private:
    void setToRecommendedSize()
    {
        const int itemHeight = selector.getItemHeight();
        setSize (getWidth(), selector.getHeight() + itemHeight + itemHeight / 2);
    }

    juce::AudioDeviceSelectorComponent selector;
    juce::Label muteLabel { "Feedback Loop:", "Feedback Loop:" };
    bool isResizing = false;
};

void expectReadable (const std::vector<contrast::Reading>& readings)
{
    for (const auto& r : readings)
    {
        EXPECT_GT (r.inkPixels, 0) << "no text drawn: " << contrast::describe (r);
        EXPECT_GE (r.contrast, kReadable) << contrast::describe (r);
    }
}

bool hasReading (const std::vector<contrast::Reading>& readings, const juce::String& text)
{
    for (const auto& r : readings)
        if (r.what == "\"" + text + "\"")
            return true;
    return false;
}

/** Notes the lowest contrast of a window in the test report (and keeps the rendering when
    asked, see contrast::keepIfAsked). */
void record (const juce::String& window, const juce::Image& image, const std::vector<contrast::Reading>& readings)
{
    contrast::keepIfAsked (window, image, readings);
    double lowest = 21.0;
    for (const auto& r : readings)
        lowest = juce::jmin (lowest, r.contrast);
    ::testing::Test::RecordProperty (window.toStdString(), juce::String (lowest, 2).toStdString());
}

using StandaloneDialogContrast = looktest::LookTest;

// ---------------------------------------------------------------------------------------------
// The audio settings dialog

TEST_F (StandaloneDialogContrast, SettingsDialogTextIsReadableAndTheMuteControlIsATickBox)
{
    juce::AudioDeviceManager devices;
    devices.addAudioDeviceType (std::make_unique<fakeaudio::DeviceType>());
    ASSERT_TRUE (devices.initialise (2, 2, nullptr, true).isEmpty());
    ASSERT_NE (devices.getCurrentAudioDevice(), nullptr);

    SettingsContent content (devices);
    for (const bool muted : { true, false })
    {
        content.muteButton.setToggleState (muted, juce::dontSendNotification);
        const auto image = contrast::snapshot (content);
        const auto readings = contrast::readAll (content, image);

        for (const auto* expected : { "Feedback Loop:", "Mute audio input", "Output:", "Input:",
                                      "Active output channels:", "Active input channels:", "Sample rate:",
                                      "Audio buffer size:", "Active MIDI inputs:", "Test" })
            EXPECT_TRUE (hasReading (readings, expected)) << expected;
        // The above, the four boxes' texts and the two channel rows.
        EXPECT_EQ (readings.size(), 16u);
        expectReadable (readings);
        record (muted ? "settings dialog" : "settings dialog, unmuted", image, readings);

        // The mute control is a tick box: a framed square left of the text, green and ticked
        // only while the input is muted.
        const auto box = content.getLocalArea (&content.muteButton, juce::Rectangle<int> (2, 0, 16, 16)
                                                                        .withCentre ({ 10, content.muteButton.getHeight() / 2 }));
        const auto inside = image.getPixelAt (box.getX() + 3, box.getY() + 3);
        EXPECT_EQ (image.getPixelAt (box.getX(), box.getY()), juce::Colour (0xff4a2e1a));
        EXPECT_EQ (inside, muted ? juce::Colour (0xff7ac74f) : juce::Colour (0xfffff8e8));
    }
}

// ---------------------------------------------------------------------------------------------
// The state file choosers

struct ChooserCase
{
    const char* title;
    int flags;
};

void PrintTo (const ChooserCase& c, std::ostream* os) { *os << c.title; }

class FileChooserContrast : public looktest::LookTest, public ::testing::WithParamInterface<ChooserCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("older states").createDirectory());
        for (const auto* name : { "warm tape.zestbox", "hot sauce.zestbox" })
            ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("<ZestboxParams/>"));
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("zestbox-chooser", {}, false);
};

TEST_P (FileChooserContrast, PathBoxFileListAndButtonsAreReadable)
{
    // As the framework's own chooser builds it when the desktop offers none.
    const auto flags = GetParam().flags | juce::FileBrowserComponent::canSelectFiles;
    juce::WildcardFileFilter filter ("*", {}, {}); // no suffix given: every file
    juce::FileBrowserComponent browser (flags, folder.getChildFile ("warm tape.zestbox"), &filter, nullptr);
    juce::Component parent;
    parent.setSize (700, 560);
    juce::FileChooserDialogBox dialog (GetParam().title, {}, browser, true,
                                       browser.findColour (juce::AlertWindow::backgroundColourId), &parent);
    dialog.setBounds (0, 0, 600, 500);

    auto* list = dynamic_cast<juce::ListBox*> (browser.getDisplayComponent());
    ASSERT_NE (list, nullptr);
    for (int i = 0; i < 500 && browser.getDisplayComponent()->directoryContentsList.isStillLoading(); ++i)
        juce::Thread::sleep (10);
    deliverPostedMessages(); // the list hears of its new contents

    // The file the chooser opened on is picked; its row is read with the others below.
    constexpr int selectedRow = 2; // the folder, then the files by name
    list->selectRow (selectedRow);
    ASSERT_EQ (list->getSelectedRows().size(), 1);

    const auto image = contrast::snapshot (dialog);
    auto readings = contrast::readAll (dialog, image);

    const auto rowFill = [&] (int row) {
        return contrast::read (image, dialog.getLocalArea (list, list->getRowPosition (row, true)), "row").background;
    };
    for (const int other : { 0, 1 })
        EXPECT_GE (contrast::ratio (rowFill (selectedRow), rowFill (other)), kSelectionStandsOut)
            << "selected #" << rowFill (selectedRow).toDisplayString (false) << ", row " << other << " #"
            << rowFill (other).toDisplayString (false);

    // A file's row also gives its size and date, in columns from 70 % and 80 % of the row.
    int fileColumns = 0;
    for (int row = 0; row < list->getModel()->getNumRows(); ++row)
    {
        const auto area = dialog.getLocalArea (list, list->getRowPosition (row, true));
        const int sizeX = area.getX() + juce::roundToInt ((float) area.getWidth() * 0.7f);
        const int dateX = area.getX() + juce::roundToInt ((float) area.getWidth() * 0.8f);
        for (const auto& column : { area.withLeft (sizeX).withRight (dateX - 8), area.withLeft (dateX).withTrimmedRight (8) })
        {
            const auto reading = contrast::read (image, column, "size or date of row " + juce::String (row));
            if (reading.inkPixels > 0)
            {
                readings.push_back (reading);
                ++fileColumns;
            }
        }
    }
    EXPECT_EQ (fileColumns, 4); // two files, each with a size and a date

    int rows = 0;
    bool sawPath = false;
    for (const auto& r : readings)
    {
        rows += r.what.startsWith ("list row") ? 1 : 0;
        sawPath = sawPath || r.what.contains (folder.getFileName());
    }
    EXPECT_EQ (rows, 3); // the folder and the two state files
    EXPECT_TRUE (sawPath);
    EXPECT_TRUE (hasReading (readings, "Cancel"));
    expectReadable (readings);
    record (GetParam().title, image, readings);
}

INSTANTIATE_TEST_SUITE_P (
    StateFiles, FileChooserContrast,
    ::testing::Values (ChooserCase { "Save current state",
                                     juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting },
                       ChooserCase { "Load a saved state", juce::FileBrowserComponent::openMode }));

// ---------------------------------------------------------------------------------------------
// Alert boxes

struct AlertCase
{
    const char* title;
    const char* message;
    const char* buttons[2];
};

void PrintTo (const AlertCase& c, std::ostream* os) { *os << c.title; }

class AlertContrast : public looktest::LookTest, public ::testing::WithParamInterface<AlertCase>
{
protected:
    void SetUp() override
    {
        // An alert box is a desktop window from its construction; on a real X server (the
        // framework falls back to :0 when DISPLAY is empty) it would open there, which this
        // test process is not set up for.
        if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "an X server answered: alert boxes are only rendered headless";
        screen = std::make_unique<ScopedVirtualDisplay>();
    }

    std::unique_ptr<ScopedVirtualDisplay> screen;
};

TEST_P (AlertContrast, TitleMessageAndButtonsAreReadable)
{
    const auto& c = GetParam();
    // The look-and-feel builds every alert box the framework shows.
    std::unique_ptr<juce::AlertWindow> alert (look.createAlertWindow (
        c.title, c.message, c.buttons[0], c.buttons[1] != nullptr ? c.buttons[1] : "", {},
        juce::MessageBoxIconType::WarningIcon, c.buttons[1] != nullptr ? 2 : 1, nullptr));
    ASSERT_NE (alert, nullptr);

    const auto image = contrast::snapshot (*alert);
    auto readings = contrast::readAll (*alert, image);

    // Title and message are drawn by the box itself, right of its warning sign (which ends
    // 117 pixels in) and above its buttons.
    const int buttonTop = alert->getHeight() - look.getAlertWindowButtonHeight() - 20;
    readings.push_back (contrast::read (image, { 120, 30, alert->getWidth() - 124, buttonTop - 30 }, "title and message"));
    EXPECT_GE (readings.back().inkPixels, 100);

    EXPECT_TRUE (hasReading (readings, c.buttons[0]));
    expectReadable (readings);
    record (c.title, image, readings);
}

INSTANTIATE_TEST_SUITE_P (
    Standalone, AlertContrast,
    ::testing::Values (AlertCase { "Error whilst saving", "Couldn't write to the specified file!", { "OK", nullptr } },
                       AlertCase { "Error whilst loading", "Couldn't read from the specified file!", { "OK", nullptr } },
                       AlertCase { "File already exists",
                                   "There's already a file called: warm tape.zestbox\n\n"
                                   "Are you sure you want to overwrite it?",
                                   { "Overwrite", "Cancel" } }));

// ---------------------------------------------------------------------------------------------
// The Options menu, plain and with each sauce's accent behind the highlighted item

class OptionsMenuContrast : public looktest::LookTest, public ::testing::WithParamInterface<int>
{
protected:
    ScopedVirtualDisplay screen;
};

TEST_P (OptionsMenuContrast, EveryItemIsReadableWhetherHighlightedOrNot)
{
    const int sauce = GetParam();
    look.accentColour = sauceAccent (sauce);

    juce::Component parent;
    parent.setSize (400, 300);

    // The wrapper's menu, item for item.
    juce::PopupMenu menu;
    menu.addItem (1, "Audio/MIDI Settings...");
    menu.addSeparator();
    menu.addItem (2, "Save current state...");
    menu.addItem (3, "Load a saved state...");
    menu.addSeparator();
    menu.addItem (4, "Reset to default state");

    for (const int highlighted : { 0, 1, 3 })
    {
        menu.showMenuAsync (juce::PopupMenu::Options()
                                .withParentComponent (&parent)
                                .withTargetScreenArea ({ 10, 10, 60, 20 })
                                .withItemThatMustBeVisible (highlighted)
                                .withInitiallySelectedItem (highlighted));
        ASSERT_EQ (parent.getNumChildComponents(), 1);
        auto& window = *parent.getChildComponent (0);
        const auto image = contrast::snapshot (window);

        std::vector<contrast::Reading> items;
        for (auto* item : window.getChildren())
            if (item->getHeight() >= 16) // separators are thinner
                items.push_back (contrast::read (image, item->getBounds().reduced (2), "menu item"));

        EXPECT_EQ (items.size(), 4u);
        expectReadable (items);
        record ("options menu, sauce " + juce::String (sauce) + ", item " + juce::String (highlighted), image, items);

        juce::PopupMenu::dismissAllActiveMenus();
        deliverPostedMessages(); // the menu window goes
        ASSERT_EQ (parent.getNumChildComponents(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Sauces, OptionsMenuContrast, ::testing::Range (0, 5));

// ---------------------------------------------------------------------------------------------
// The main window's title bar with the Options button

TEST_F (StandaloneDialogContrast, TitleBarAndOptionsButtonAreReadable)
{
    // Built as the wrapper builds its window, minus the desktop.
    juce::DocumentWindow window ("Zestbox", look.findColour (juce::ResizableWindow::backgroundColourId),
                                 juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    window.setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    window.setSize (760, 626);
    juce::TextButton options ("Options");
    window.Component::addAndMakeVisible (options);
    options.setBounds (8, 6, 60, window.getTitleBarHeight() - 8);

    const auto image = contrast::snapshot (window);
    auto readings = contrast::readAll (window, image);
    const auto bar = window.getTitleBarArea();
    readings.push_back (contrast::read (image, bar.withTrimmedLeft (300).withTrimmedRight (300), "title"));

    EXPECT_TRUE (hasReading (readings, "Options"));
    expectReadable (readings);
    record ("title bar", image, readings);
}
} // namespace
