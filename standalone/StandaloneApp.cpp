// The Standalone application: the framework's window and audio holder, with the editor's zoom
// levels added to the window's Options menu.
#include "editor/ZestboxAudioProcessorEditor.h"
#include "standalone/UnnamedDeviceFallback.h"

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

class ZestboxStandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    using StandaloneFilterWindow::StandaloneFilterWindow;

private:
    ZestboxAudioProcessorEditor* editor() const
    {
        auto* processor = getAudioProcessor();
        return processor != nullptr ? dynamic_cast<ZestboxAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
    }

    // The Options button: the framework's items as it lists them, then the zoom levels.
    void buttonClicked (juce::Button*) override
    {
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
        // Before the window exists: the framework reads a display's rate when it makes a window.
        paceUnratedDisplays();
        window = std::make_unique<ZestboxStandaloneWindow> (
            getApplicationName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false);
        window->setVisible (true);

        const auto savedSetup = properties.getUserSettings()->getXmlValue ("audioSetup");
        const auto said = openDevicesForUnnamedSetup (window->pluginHolder->deviceManager, savedSetup.get());
        if (said.isNotEmpty())
            std::fprintf (stderr, "%s\n", said.toRawUTF8());
    }

    void shutdown() override
    {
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
    std::unique_ptr<ZestboxStandaloneWindow> window;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new ZestboxStandaloneApp();
}
