#include "Checks.h"
#include "HostCheck.h"
#include "Settings.h"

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
void checkRestoreAfterEditorMoves (PluginLoader& loader)
{
    auto plugin = loader.create();
    if (plugin == nullptr)
        return;
    const auto input = testSignal (kBlock * 4, kRate);
    process (*plugin, input, { kBlock });

    // Random values set through the host while the editor is open and shows them.
    juce::Random random (0x4998364);
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        if (editor == nullptr)
        {
            check (false, "has an editor");
            return;
        }
        editor->addToDesktop (0);
        editor->setVisible (true);
        for (int round = 0; round < 30; ++round)
        {
            for (auto* parameter : plugin->getParameters())
                parameter->setValue (random.nextFloat());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    // The framework's LV2 host writes values set on its parameters into the plug-in's ports
    // when it next runs it, and saves a state from the ports: without this block a state saved
    // now would hold the values from before the editor, for any LV2 plug-in.
    process (*plugin, input, { kBlock });

    // Then, parameter by parameter: a random value, the saved state restored, a block run (so
    // anything the plug-in or its editor sends the host lands), the value read back.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    juce::StringArray notRestored;
    for (auto* parameter : ownParameters (*plugin))
    {
        const float before = parameter->getValue();
        parameter->setValue (random.nextFloat());
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        process (*plugin, input, { kBlock });
        // Within a tenth, as the validator asks: a VST3 host reads back a value it set between
        // a choice's steps (0.49 for Sauce, say) until the plug-in reports one, and the
        // restored state holds the step (0.5).
        if (std::abs (parameter->getValue() - before) > 0.1f)
            notRestored.add (parameter->getName (100) + " " + juce::String (parameter->getValue()) + " (was "
                             + juce::String (before) + ")");
    }
    check (notRestored.isEmpty(), "after values moved with the editor open, each parameter set at random comes back "
                                  "with the state saved before"
                                      + (notRestored.isEmpty() ? juce::String() : ": " + notRestored.joinIntoString (", ")));
}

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
