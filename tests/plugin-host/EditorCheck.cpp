#include "Checks.h"
#include "HostCheck.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plugin_host
{
namespace
{
constexpr int kOpenings = 8;
constexpr int kOpenMilliseconds = 250; // several ticks of the editor's refresh timer

/** The editor's size once the host asked for a scale of 2 and the plug-in answered. */
juce::String sizeAtHostScaleTwo (PluginLoader& loader)
{
    auto plugin = loader.create();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin != nullptr ? plugin->createEditorIfNeeded() : nullptr);
    if (editor == nullptr)
        return "no editor";
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    editor->setScaleFactor (2.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (kOpenMilliseconds);
    const auto size = juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight());
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return size;
}
} // namespace

void checkEditorWhileAudioRuns (PluginLoader& loader)
{
    auto plugin = loader.create();
    if (plugin == nullptr)
        return;
    check (plugin->hasEditor(), "has an editor");

    // The audio thread runs blocks at about the pace of a real device the whole time.
    std::atomic<bool> running { true }, finite { true };
    std::atomic<int> blocks { 0 };
    const auto input = testSignal ((int) kRate, kRate);
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        for (int start = 0; running; start = (start + kBlock) % (input.getNumSamples() - kBlock))
        {
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, input, c, start, kBlock);
            plugin->processBlock (buffer, midi);
            if (! allFinite (buffer))
                finite = false;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    juce::StringArray sizes;
    int opened = 0;
    for (int i = 0; i < kOpenings; ++i)
    {
        // The host owns what createEditorIfNeeded returns; on the desktop it gets a window, and
        // only then does a VST3 or LV2 plug-in build its view inside.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        if (editor == nullptr)
            break;
        editor->addToDesktop (0);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (kOpenMilliseconds);
        sizes.addIfNotAlreadyThere (juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight()));
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ++opened;
    }
    running = false;
    audio.join();
    check (opened == kOpenings && finite,
           "editor opened and closed " + juce::String (opened) + " times while audio runs (" + juce::String (blocks.load())
               + " blocks, " + (finite ? "finite" : "NOT FINITE") + ", editor " + sizes.joinIntoString (", ") + ")");
}
} // namespace plugin_host

namespace plugin_host
{
void checkEditorScale (PluginLoader& loader)
{
    // The plug-in keeps the user's zoom for every format in this file of the (test) home folder.
    const auto settings = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Zestbox/editor.settings");
    settings.deleteFile();
    const auto hostScaled = sizeAtHostScaleTwo (loader);
    check (hostScaled == "1520 x 1200", "a host scale of 2 gives the editor at 200 % (" + hostScaled + ")");

    settings.getParentDirectory().createDirectory();
    settings.replaceWithText ("zoom=300\n");
    const auto userChosen = sizeAtHostScaleTwo (loader);
    check (userChosen == "2280 x 1800", "the zoom the user saved, 300 %, wins over the host's 2 (" + userChosen + ")");

    settings.replaceWithText (juce::String::repeatedString ("\x01zoom", 40));
    const auto broken = sizeAtHostScaleTwo (loader);
    check (broken == "760 x 600", "a broken settings file gives 100 % (" + broken + ")");
    settings.deleteFile();
}
} // namespace plugin_host
