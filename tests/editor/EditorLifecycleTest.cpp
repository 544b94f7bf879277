// Opening and closing the editor: what createEditor gives, the fixed layout, the desktop default
// look-and-feel, and many editors made and destroyed (also while audio runs) without leaking.
#include "EditorTestSupport.h"

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace editortest;

namespace
{
bool defaultLookIsASauceLook()
{
    return dynamic_cast<SauceLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}

juce::String defaultFontTypefaceName()
{
    return juce::Font (12.0f, juce::Font::plain).getTypefacePtr()->getName();
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

TEST (EditorLifecycle, CreateEditorGivesTheFixedSizeEditor)
{
    ZestboxAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    ASSERT_NE (dynamic_cast<ZestboxAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 760);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_FALSE (editor->isResizable());
}

TEST_F (EditorTest, EveryControlSitsInsideTheWindowAndNoneOverlapsAnother)
{
    const auto& children = editor->getChildren();
    ASSERT_GT (children.size(), 40);
    for (auto* child : children)
    {
        EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
        for (auto* other : children)
        {
            if (other == child)
                continue;
            EXPECT_FALSE (child->getBounds().intersects (other->getBounds()))
                << child->getBounds().toString() << " and " << other->getBounds().toString();
        }
    }
}

TEST (EditorLifecycle, TheDefaultLookPassesToAnOpenEditorAndIsResetWithTheLast)
{
    const auto systemTypeface = defaultFontTypefaceName();
    ZestboxAudioProcessor first, second;
    const auto isDefault = [] (ZestboxAudioProcessorEditor& editor) {
        return &juce::LookAndFeel::getDefaultLookAndFeel() == &EditorProbe (editor).lookAndFeel();
    };

    auto older = std::make_unique<ZestboxAudioProcessorEditor> (first);
    EXPECT_TRUE (isDefault (*older));
    EXPECT_NE (defaultFontTypefaceName(), systemTypeface) << "the editor's default fonts are the pixel font";

    // Two plug-in instances with their editors open: closing the newer one, which owns the
    // default, hands the default back to the other, which keeps its pixel font.
    auto newer = std::make_unique<ZestboxAudioProcessorEditor> (second);
    EXPECT_TRUE (isDefault (*newer));
    newer.reset();
    EXPECT_TRUE (isDefault (*older));
    EXPECT_NE (defaultFontTypefaceName(), systemTypeface);

    // Closing an editor that does not own the default leaves the default alone.
    newer = std::make_unique<ZestboxAudioProcessorEditor> (second);
    older.reset();
    EXPECT_TRUE (isDefault (*newer));
    EXPECT_NE (defaultFontTypefaceName(), systemTypeface);

    newer.reset();
    EXPECT_FALSE (defaultLookIsASauceLook()) << "no dangling default look-and-feel";
    EXPECT_EQ (defaultFontTypefaceName(), systemTypeface) << "the default fonts are the framework's again";
}

TEST (EditorLifecycle, ManyEditorsComeAndGoWithoutLeaking)
{
    ZestboxAudioProcessor processor;
    const auto openTickClose = [&processor] {
        ZestboxAudioProcessorEditor editor (processor);
        editor.tick();
    };

    openTickClose(); // fills the image and typeface caches once
    const auto before = heapInUse();
    for (int i = 0; i < 20; ++i)
        openTickClose();

    // One editor holds over 2 MiB of scope history: a leaked editor could not hide in this margin.
    EXPECT_LT (heapInUse(), before + 256 * 1024);
    EXPECT_FALSE (defaultLookIsASauceLook());
}

TEST (EditorLifecycle, EditorsComeAndGoWhileAudioRunsOnAnotherThread)
{
    ZestboxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int n = 0; ! stop.load(); ++n)
        {
            for (int i = 0; i < 256; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.5f * std::sin (0.05f * (float) (n * 256 + i)));
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    int pairsSeen = 0;
    for (int round = 0; round < 12; ++round)
    {
        ZestboxAudioProcessorEditor editor (processor);
        EditorProbe probe (editor);
        for (int tick = 0; tick < 5; ++tick)
        {
            for (const int seen = blocks.load(); blocks.load() == seen;)
                std::this_thread::yield();
            EditorProbe::click (probe.sauceButton ((round + tick) % 5));
            editor.tick();
        }
        pairsSeen += probe.waveView().getFilledCount();
    }
    stop.store (true);
    audio.join();

    EXPECT_GT (pairsSeen, 0) << "the scope was fed from the running audio";
    EXPECT_FALSE (defaultLookIsASauceLook());
}
} // namespace
