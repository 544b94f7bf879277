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
