// The Standalone application: the framework's window and audio holder, with the editor's zoom
// levels added to the window's Options menu, everything drawn at the desktop's scale, and the
// zoom kept fitting the screen.
#include "editor/DesktopScale.h"
#include "editor/ScreenWatch.h"
#include "editor/ZestboxAudioProcessorEditor.h"
#include "editor/ZoomChoice.h"
#include "standalone/UnnamedDeviceFallback.h"

#include <algorithm>
#include <cmath>

// The framework's standalone window, with the headers its own application file gives it. They
// define Component as a macro, so they come after our own headers and it goes with them.
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#undef Component

#include <cstdio>

namespace
{
// The framework's own Options items answer to 1 to 4; the zoom items to their level in percent.
constexpr int kLastFrameworkItem = 4;

/** Draws everything at the desktop's whole scale. The framework does so by itself only where it
    reads the scale (a window manager that publishes the screen's work area, and an XSETTINGS
    scale); elsewhere the window's title bar, Options button, banner, menus and dialogs would
    stay at 1 next to the editor zoomed to the desktop's scale. Called before any window exists:
    a window takes its scale when it is made. */
void drawAtTheDesktopsScale()
{
    auto& desktop = juce::Desktop::getInstance();
    const auto* display = desktop.getDisplays().getPrimaryDisplay();
    if (display == nullptr || ! (display->scale > 0.0))
        return;
    const double frameworkOwn = display->scale / desktop.getGlobalScaleFactor();
    const double wanted = zoom::nearestLevel (desktopWindowScale()) / 100.0;
    if (std::abs (wanted - frameworkOwn) > 0.01)
        desktop.setGlobalScaleFactor ((float) (wanted / frameworkOwn));
}

/** Repaints each of the program's windows whole once it has taken a new size: the framework
    repaints a window that grows only within its old size and leaves the rest to the X server's
    exposures, and a window grown, or grown and then moved onto the screen, kept part of itself
    unpainted until the pointer passed over it (the main window after a zoom, the audio settings
    dialog after JACK was chosen). Windows are watched as they appear, which they do with the
    keyboard focus. */
class RepaintWhenResized : private juce::ComponentListener, private juce::FocusChangeListener
{
public:
    RepaintWhenResized() { juce::Desktop::getInstance().addFocusChangeListener (this); }

    ~RepaintWhenResized() override
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        for (auto& window : watched)
            if (window != nullptr)
                window->removeComponentListener (this);
    }

    void watchNewWindows()
    {
        watched.removeIf ([] (const auto& window) { return window == nullptr; });
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* window = desktop.getComponent (i);
            if (window == nullptr || std::any_of (watched.begin(), watched.end(), [window] (const auto& w) { return w == window; }))
                continue;
            window->addComponentListener (this);
            watched.add (window);
        }
    }

private:
    void componentMovedOrResized (juce::Component& window, bool, bool wasResized) override
    {
        if (wasResized)
            window.repaint();
    }

    void globalFocusChanged (juce::Component*) override { watchNewWindows(); }

    juce::Array<juce::Component::SafePointer<juce::Component>> watched;
};

class ZestboxStandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    using StandaloneFilterWindow::StandaloneFilterWindow;

    /** Fits the editor's zoom to the screen the window is on, and the window onto it. */
    void fitToScreen()
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
            fittedTo = display->userArea;
        if (auto* shown = editor())
            shown->screenChanged();
    }

private:
    ZestboxAudioProcessorEditor* editor() const
    {
        auto* processor = getAudioProcessor();
        return processor != nullptr ? dynamic_cast<ZestboxAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
    }

    // The framework's displays changed (a desktop scale, the screen).
    void parentSizeChanged() override
    {
        StandaloneFilterWindow::parentSizeChanged();
        // Read again, the displays lost the frame rate they were given.
        paceUnratedDisplays();
        fitToScreen();
    }

    // Moved onto another screen.
    void moved() override
    {
        StandaloneFilterWindow::moved();
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
            if (display->userArea != fittedTo)
                fitToScreen();
    }

    // The Options button: the framework's items as it lists them, then the zoom levels.
    void buttonClicked (juce::Button*) override
    {
        if (auto* shown = editor())
            shown->userAtWork();
        juce::PopupMenu menu;
        menu.addItem (1, TRANS ("Audio/MIDI Settings..."));
        menu.addSeparator();
        menu.addItem (2, TRANS ("Save current state..."));
        menu.addItem (3, TRANS ("Load a saved state..."));
        menu.addSeparator();
        menu.addItem (4, TRANS ("Reset to default state"));
        if (const auto* shown = editor())
        {
            menu.addSeparator();
            const auto zoomLevels = shown->zoomMenu();
            for (juce::PopupMenu::MenuItemIterator it (zoomLevels); it.next();)
                menu.addItem (it.getItem());
        }
        menu.showMenuAsync (juce::PopupMenu::Options(), [safe = juce::Component::SafePointer<ZestboxStandaloneWindow> (this)] (int result) {
            if (safe == nullptr || result == 0)
                return;
            if (result <= kLastFrameworkItem)
                safe->handleMenuResult (result);
            else if (auto* shown = safe->editor())
                shown->chooseZoom (result);
        });
    }

    juce::Rectangle<int> fittedTo; // the free area of the screen the zoom was last fitted to
};

class ZestboxStandaloneApp : public juce::JUCEApplication
{
public:
    ZestboxStandaloneApp()
    {
        // The framework's place for the application's settings: ~/.config/Zestbox.settings.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        drawAtTheDesktopsScale();
        // Before the window exists: the framework reads a display's rate when it makes a window.
        paceUnratedDisplays();
        window = std::make_unique<ZestboxStandaloneWindow> (
            getApplicationName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false);
        repaintWhenResized.watchNewWindows();
        // At a zoom that fits from the first frame on, never first too large for the screen.
        window->fitToScreen();
        window->setVisible (true);
        // The framework reads the screens once, and never their free area.
        screenWatch = std::make_unique<ScreenWatch> ([this] {
            const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).refresh();
            if (window != nullptr)
                window->fitToScreen();
        });

        const auto savedSetup = properties.getUserSettings()->getXmlValue ("audioSetup");
        const auto said = openDevicesForUnnamedSetup (window->pluginHolder->deviceManager, savedSetup.get());
        if (said.isNotEmpty())
            std::fprintf (stderr, "%s\n", said.toRawUTF8());
    }

    void shutdown() override
    {
        screenWatch = nullptr;
        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        // An open dialog closes first; the quit is asked again once it has.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        else
            quit();
    }

private:
    juce::ApplicationProperties properties;
    RepaintWhenResized repaintWhenResized;
    std::unique_ptr<ZestboxStandaloneWindow> window;
    std::unique_ptr<ScreenWatch> screenWatch;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new ZestboxStandaloneApp();
}
