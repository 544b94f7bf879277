#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <vector>

/** The scope strip: keeps the mono input and output as circular histories and draws the last
    2.5 seconds of both, the input as a dotted min/max outline in the upper half and the output
    as a filled min/max envelope in the lower half, newer columns stronger than older ones.

    Each column stands for a fixed stretch of the audio (counted from the first pair pushed), so
    as audio arrives the columns only move left and new ones come in at the right. The view keeps
    its picture at the pixel scale it is drawn at (each pixel of the 100 % picture a block of the
    zoom), as a ring of columns: a frame draws only the columns that are new or changed (the
    newest, still filling; the oldest, partly out of the window; those whose age crossed into the
    next of the fade's steps) and then copies the ring to the screen. The editor's picture cache
    leaves the strip to it (PixelBlockCache::drawLive).

    Message thread only: the editor's tick pushes what it drained from the processor's rings,
    then repaints. Neither pushing nor painting allocates history memory. */
class SauceWaveformView : public juce::Component
{
public:
    /** About 5.46 seconds at 48 kHz; a power of two. */
    static constexpr int kHistoryLength = 262144;

    SauceWaveformView();
    ~SauceWaveformView() override;

    /** Appends n input/output pairs, each value limited to [-1, 1]. The two halves of a pair
        always share a slot, so input and output stay time-aligned. Does not repaint; returns
        whether the picture may have changed (false while silence arrives on a flat scope). */
    bool pushSamples (const float* input, const float* output, int n);

    void paint (juce::Graphics& g) override;

    int getWriteIndex() const noexcept { return writeIndex; }
    int getFilledCount() const noexcept { return filledCount; }

    /** The extremes of `count` pairs from history slot `first` on (wrapping), a span of the shown
        window (so ending at or before the write position), each starting from the empty range
        (min 1, max -1) as a column does. */
    struct Extremes
    {
        float minIn = 1.0f, maxIn = -1.0f, minOut = 1.0f, maxOut = -1.0f;

        /** Widens to a pair; a NaN is passed over (it never compares less or greater). */
        void take (float in, float out) noexcept { take ({ in, in, out, out }); }
        void take (const Extremes& other) noexcept
        {
            minIn = juce::jmin (minIn, other.minIn);
            maxIn = juce::jmax (maxIn, other.maxIn);
            minOut = juce::jmin (minOut, other.minOut);
            maxOut = juce::jmax (maxOut, other.maxOut);
        }
    };
    Extremes extremesOf (int first, int count) const noexcept;

    /** Rate of the histories in Hz, only used to size the 2.5-second window. */
    double sampleRate = 48000.0;
    juce::Colour accentColour; // starts as Ketchup's

    /** Columns the last paint drew anew (the rest it copied); for tests and the benchmark. */
    int columnsDrawnLastPaint() const noexcept { return columnsDrawn; }

private:
    /** Pairs in the shown window: the last 2.5 seconds, or all that is filled if less. */
    int windowLength() const noexcept;
    /** True when the shown window draws no column: every pair in it is under one pixel. */
    bool showsFlat() const noexcept;
    /** The frame, the paper and the guide lines, the same for every frame of a size. */
    static void paintBackground (juce::Graphics& strip, int w, int h);

    /** What one column of the ring shows: the stretch of pairs it was drawn from and the step of
        the fade it was drawn in. */
    struct DrawnColumn
    {
        std::int64_t column = -1, first = 0;
        int count = 0, fadeStep = -1;
        bool operator== (const DrawnColumn& other) const noexcept
        {
            return column == other.column && first == other.first && count == other.count && fadeStep == other.fadeStep;
        }
    };

    /** Makes the pictures of a size and zoom (the background and the labels, enlarged) and
        forgets what the ring shows. */
    void prepare (int w, int h, int factor);
    /** Brings the ring up to date: draws the columns whose stretch or fade step changed. */
    void updateRing (int windowPairs);
    /** Draws one column into its place in the ring. */
    void drawColumn (juce::Image::BitmapData& ring, int slot, const DrawnColumn& wanted);

    /** The extremes of every run of `length` slots, kept as the pairs arrive: a frame reads
        2.5 s of pairs, most of them from whole blocks of 64 and a column's ragged ends mostly
        from groups of 8. Longest first. */
    struct Summary
    {
        int shift; // a run is 1 << shift slots
        std::vector<Extremes> runs; // of the pairs written into each run since it began

        int length() const noexcept { return 1 << shift; }
        bool starts (int slot) const noexcept { return (slot & (length() - 1)) == 0; }
        Extremes& runAt (int slot) noexcept { return runs[(size_t) (slot >> shift)]; }
        const Extremes& runAt (int slot) const noexcept { return runs[(size_t) (slot >> shift)]; }
    };

    std::vector<float> inputHistory;
    std::vector<float> outputHistory;
    std::array<Summary, 2> summaries;
    int writeIndex = 0;
    int filledCount = 0;
    std::int64_t pushedCount = 0; // every pair ever pushed: where the columns' stretches are counted from
    int flatRun = 0; // newest pairs in a row that draw nothing

    // The pictures, at the zoom the strip was last drawn at (RGB but the labels).
    int factor = 0, width = 0, height = 0;
    juce::Image background;                  // the frame, paper and guide lines, enlarged
    juce::Image ring;                        // the columns, each in slot column % columns
    std::array<juce::Image, 2> labelPictures; // input and output captions, enlarged, on transparency
    std::vector<DrawnColumn> drawn;          // per ring slot
    juce::Colour drawnAccent;
    int drawnWindow = -1;
    int columnsDrawn = 0;

    const juce::String inputLabel;
    const juce::String outputLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SauceWaveformView)
};
