// Cost of one editor frame, headless: a timer tick (change detection, read-outs, draining 33 ms
// of new audio from both rings into the scope) and a full repaint of the 760 x 600 editor into a
// software image. The scope's history is full, so the repaint scans the whole 2.5-second window.
// Then the same at 100, 200 and 300 % zoom as a window draws it (through the editor's picture
// cache, enlarged in blocks): a full repaint, and a typical tick that repaints what changed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editor/EditorProbe.h"
#include "look/PixelBlockCache.h"

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr double kTimerSeconds = 0.033;
constexpr int kSamplesPerTick = 1584; // 33 ms at 48 kHz

std::vector<float> music (int count, float gain)
{
    std::vector<float> samples ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const double t = i / kSampleRate;
        samples[(size_t) i] = gain * (float) (0.5 * std::sin (2.0 * M_PI * 110.0 * t) * std::exp (-3.0 * std::fmod (t, 0.5))
                                              + 0.15 * std::sin (2.0 * M_PI * 440.0 * t));
    }
    return samples;
}

/** A tick's worth of music for the processor's scope rings, the same every tick. */
struct TickAudio
{
    std::vector<float> input = music (kSamplesPerTick, 1.0f);
    std::vector<float> output = music (kSamplesPerTick, 0.8f);

    void feed (ZestboxAudioProcessor& processor) const
    {
        processor.inputRing.push (input.data(), kSamplesPerTick);
        processor.outputRing.push (output.data(), kSamplesPerTick);
        processor.colourLevel = 0.4f;
    }

    /** 100 ticks, over 3 seconds: the scope's window is full. */
    void fillScope (ZestboxAudioProcessor& processor, ZestboxAudioProcessorEditor& editor) const
    {
        for (int tick = 0; tick < 100; ++tick)
        {
            feed (processor);
            editor.tick();
        }
    }
};

void BM_EditorFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZestboxAudioProcessor processor;
    if (auto* multiband = processor.parameters.getParameter ("multiband"))
        multiband->setValueNotifyingHost (state.range (0) != 0 ? 1.0f : 0.0f);
    processor.prepareToPlay (kSampleRate, 512);
    auto editor = std::make_unique<ZestboxAudioProcessorEditor> (processor);
    const TickAudio audio;
    const auto feed = [&] { audio.feed (processor); };
    audio.fillScope (processor, *editor);

    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        feed();
        editor->tick();
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (380, 300));
    }

    // Share of the 33 ms timer period that one frame takes.
    state.counters["of_period"] = benchmark::Counter ((double) state.iterations() * kTimerSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    editor.reset();
}

/** range(0): zoom in percent; range(1): 1 for a full repaint, 0 for a tick's own repaints. */
void BM_EditorZoomFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZestboxAudioProcessor processor;
    processor.prepareToPlay (kSampleRate, 512);
    auto editor = std::make_unique<ZestboxAudioProcessorEditor> (processor);
    editor->setVisible (true); // as in a window: repaints reach the picture cache
    EditorProbe probe (*editor);
    probe.showZoom ((int) state.range (0));
    const bool full = state.range (1) != 0;
    auto& cache = dynamic_cast<PixelBlockCache&> (*editor->getCachedComponentImage());

    // The scope moves every tick; the meter and its read-out only now and then.
    const TickAudio audio;
    const auto feed = [&] { audio.feed (processor); };
    audio.fillScope (processor, *editor);

    const auto transform = editor->getTransform();
    const auto area = editor->getLocalBounds().transformedBy (transform);
    juce::Image window (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    double repaintedShare = 0.0;
    for (auto _ : state)
    {
        feed();
        editor->tick();
        if (full)
            editor->repaint();
        const auto stale = cache.staleArea();
        repaintedShare += (double) stale.getBounds().getWidth() * stale.getBounds().getHeight() / (760.0 * 600.0);
        // What the window's peer does: draw only the area that was repainted, through the cache.
        juce::Graphics g (window);
        g.addTransform (transform);
        g.reduceClipRegion (stale);
        cache.paint (g);
        benchmark::DoNotOptimize (window.getPixelAt (10, 10));
    }
    state.counters["of_period"] = benchmark::Counter ((double) state.iterations() * kTimerSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["repainted"] = repaintedShare / (double) state.iterations();
    editor.reset();
}
} // namespace

BENCHMARK (BM_EditorFrame)->ArgName ("multiband")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorZoomFrame)
    ->ArgNames ({ "zoom", "full" })
    ->ArgsProduct ({ { 100, 200, 300 }, { 1, 0 } })
    ->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
