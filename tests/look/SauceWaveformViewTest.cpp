#include "LookTestSupport.h"

#include "look/SauceWaveformView.h"

#include <cmath>
#include <string>

namespace
{
// The editor's scope size: 354 columns, amp 17.
constexpr int kWidth = 712, kHeight = 80;
constexpr int kColumns = (kWidth - 4) / 2;
constexpr int q1 = kHeight / 4, q3 = q1 + kHeight / 2, amp = q1 - 3;
constexpr int kMarkerX = kWidth - 4;
constexpr double kRate = 48000.0;
const juce::Colour kAccent { 0xff1e88e5 };
const juce::Colour kBrown { 0xff4a2e1a };
const juce::Colour kPaper { 0xfffff8e8 };

class WaveformView : public looktest::LookTest
{
protected:
    WaveformView()
    {
        view.setBounds (0, 0, kWidth, kHeight);
        view.accentColour = kAccent;
        view.sampleRate = kRate;
    }

    juce::Image paint() { return paint (view); }

    static juce::Image paint (SauceWaveformView& v)
    {
        return looktest::render (kWidth, kHeight, [&] (juce::Graphics& g) { v.paint (g); });
    }

    /** Pushes count pairs made by a function of the sample index, in uneven chunks. */
    template <typename Signal>
    void push (SauceWaveformView& v, int count, Signal signal)
    {
        std::vector<float> in, out;
        for (int done = 0, chunk = 4800; done < count; done += chunk, chunk = chunk == 4800 ? 1031 : 4800)
        {
            const int n = std::min (chunk, count - done);
            in.resize ((size_t) n);
            out.resize ((size_t) n);
            for (int k = 0; k < n; ++k)
            {
                const auto pair = signal (done + k);
                in[(size_t) k] = pair.first;
                out[(size_t) k] = pair.second;
            }
            v.pushSamples (in.data(), out.data(), n);
        }
    }

    template <typename Signal>
    void push (int count, Signal signal) { push (view, count, signal); }

    // A copy of what the view's histories hold, for tests that check what it reads from them.
    std::vector<float> inputs = std::vector<float> ((size_t) SauceWaveformView::kHistoryLength, 0.0f);
    std::vector<float> outputs = std::vector<float> ((size_t) SauceWaveformView::kHistoryLength, 0.0f);

    /** Grid and labels only: what a fresh view paints. */
    juce::Image blank()
    {
        SauceWaveformView fresh;
        fresh.setBounds (0, 0, kWidth, kHeight);
        fresh.accentColour = kAccent;
        return paint (fresh);
    }

    SauceWaveformView view;
};

std::pair<float, float> square (int index, float level = 1.0f)
{
    const float value = (index / 50) % 2 == 0 ? level : -level;
    return { value, value };
}

/** The label rectangles, drawn over the data. */
bool underALabel (int x, int y)
{
    return x >= 6 && x < 46 && ((y >= 4 && y < 18) || (y >= kHeight / 2 + 4 && y < kHeight / 2 + 18));
}

bool columnDiffers (const juce::Image& a, const juce::Image& b, int column, int top, int bottom)
{
    return looktest::countDifferences (a, b, { 2 + 2 * column, top, 2, bottom - top }) > 0;
}

TEST_F (WaveformView, FreshViewPaintsOnlyFrameGridAndLabels)
{
    const auto image = paint();

    EXPECT_EQ (image.getPixelAt (0, 0), kBrown);
    EXPECT_EQ (image.getPixelAt (kWidth - 2, kHeight / 2), kBrown);
    EXPECT_EQ (image.getPixelAt (300, q1 + 3), kPaper);
    EXPECT_EQ (image.getPixelAt (300, q1), juce::Colour (0xffe0c090));           // centre lines
    EXPECT_EQ (image.getPixelAt (300, q3), juce::Colour (0xffe0c090));
    EXPECT_EQ (image.getPixelAt (300, kHeight / 2 - 1), juce::Colour (0xffe0c090)); // divider
    for (const int y : { q1 - amp / 2, q1 + amp / 2, q3 - amp / 2, q3 + amp / 2 })
        EXPECT_EQ (image.getPixelAt (300, y), juce::Colour (0xffedd8a8)) << y;      // half scale
    EXPECT_EQ (image.getPixelAt (kMarkerX, 30), kPaper);                            // no now marker

    // "输入" in the accent at the top left, "输出" in brown in the lower half.
    int inputInk = 0, outputInk = 0;
    for (int y = 4; y < 18; ++y)
        for (int x = 6; x < 46; ++x)
        {
            inputInk += image.getPixelAt (x, y) == kAccent ? 1 : 0;
            outputInk += image.getPixelAt (x, y + kHeight / 2) == kBrown ? 1 : 0;
        }
    EXPECT_GT (inputInk, 20);
    EXPECT_GT (outputInk, 20);
}

TEST_F (WaveformView, IsTransparentToTheMouse)
{
    bool self = true, children = true;
    view.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (WaveformView, ConstantSignalDrawsOnlyTheNowMarker)
{
    push (3 * (int) kRate, [] (int) { return std::make_pair (0.3f, -0.6f); });
    const auto image = paint();
    const auto reference = blank();

    EXPECT_EQ (looktest::countDifferences (image, reference, { 0, 0, kMarkerX, kHeight }), 0);
    for (int y = 2; y < kHeight - 2; ++y)
        ASSERT_EQ (image.getPixelAt (kMarkerX, y), kAccent) << y;
}

TEST_F (WaveformView, FullScaleSquareFillsTheOutputRowsAndDotsTheInputExtremes)
{
    push (3 * (int) kRate, [] (int i) { return square (i); });
    const auto image = paint();
    const auto reference = blank();

    for (int column = 0; column < kColumns - 1; ++column) // the last one lies under the now marker
    {
        const int x = 2 + 2 * column;
        SCOPED_TRACE (column);

        // Output: rows q3 - 17 to q3 + 16, solid two-row caps at both ends.
        for (int y = q3 - amp; y <= q3 + amp - 1; ++y)
        {
            if (underALabel (x, y))
                continue;
            ASSERT_NE (image.getPixelAt (x, y), reference.getPixelAt (x, y)) << "row " << y;
        }
        for (const int y : { q3 - amp, q3 - amp + 1, q3 + amp - 2, q3 + amp - 1 })
        {
            if (underALabel (x + 1, y))
                continue;
            ASSERT_EQ (image.getPixelAt (x + 1, y), kAccent) << "cap row " << y;
        }
        ASSERT_EQ (image.getPixelAt (x, q3 - amp - 1), reference.getPixelAt (x, q3 - amp - 1));
        ASSERT_EQ (image.getPixelAt (x, q3 + amp), reference.getPixelAt (x, q3 + amp));

        // Input: only rows q1 - 17 and q1 + 16.
        for (int y = 2; y < kHeight / 2 - 1; ++y)
        {
            if (underALabel (x, y))
                continue;
            const bool dotted = y == q1 - amp || y == q1 + amp - 1;
            ASSERT_EQ (image.getPixelAt (x, y) != reference.getPixelAt (x, y), dotted) << "row " << y;
        }
    }

    // Older columns are fainter: further from the paper at the right than at the left.
    const auto distanceFromPaper = [&] (int column) {
        const auto pixel = image.getPixelAt (2 + 2 * column, q3 + 4);
        return std::abs (pixel.getRed() - kPaper.getRed()) + std::abs (pixel.getGreen() - kPaper.getGreen())
               + std::abs (pixel.getBlue() - kPaper.getBlue());
    };
    EXPECT_GT (distanceFromPaper (kColumns - 2), distanceFromPaper (0) + 40);
}

TEST_F (WaveformView, ValuesBeyondFullScaleAreLimitedToIt)
{
    SauceWaveformView fullScale;
    fullScale.setBounds (0, 0, kWidth, kHeight);
    fullScale.accentColour = kAccent;

    push (fullScale, 3 * (int) kRate, [] (int i) { return square (i); });
    push (3 * (int) kRate, [] (int i) { return square (i, 5.0f); });

    EXPECT_EQ (looktest::countDifferences (paint(), paint (fullScale)), 0);
}

struct WindowCase
{
    int pairs;
    bool marker;
    bool data;
};

void PrintTo (const WindowCase& c, std::ostream* os) { *os << c.pairs << " pairs"; }

class WaveformWindow : public WaveformView, public ::testing::WithParamInterface<WindowCase>
{
};

TEST_P (WaveformWindow, NeedsTwoPairsForTheMarkerAndMoreThanOnePerColumnForData)
{
    // The fastest possible alternation: any column holding two samples shows data.
    push (GetParam().pairs, [] (int i) { const float v = i % 2 == 0 ? 1.0f : -1.0f; return std::make_pair (v, v); });
    const auto image = paint();
    const auto reference = blank();

    EXPECT_EQ (image.getPixelAt (kMarkerX, 30) == kAccent, GetParam().marker);
    EXPECT_EQ (looktest::countDifferences (image, reference, { 0, 0, kMarkerX, kHeight }) > 0, GetParam().data);
}

INSTANTIATE_TEST_SUITE_P (PairCounts, WaveformWindow,
                          ::testing::Values (WindowCase { 0, false, false },
                                             WindowCase { 1, false, false },
                                             WindowCase { 2, true, false },
                                             WindowCase { kColumns, true, false },
                                             WindowCase { 2 * kColumns, true, true }));

TEST_F (WaveformView, HistoryWrapsAndStaysFull)
{
    constexpr int pushed = SauceWaveformView::kHistoryLength + 1000;
    push (pushed, [] (int) { return std::make_pair (0.0f, 0.0f); });

    EXPECT_EQ (view.getFilledCount(), SauceWaveformView::kHistoryLength);
    EXPECT_EQ (view.getWriteIndex(), 1000);
}

// A column's extremes come from whole-block summaries where it can: they must equal a plain scan
// of the same pairs wherever the write position is (mid-block, on a block edge, after a wrap),
// for any span, including NaN (passed over) and values beyond full scale (limited to it).
TEST_F (WaveformView, ColumnExtremesEqualAPlainScanOfTheSamePairs)
{
    juce::Random random (20261217);
    const auto value = [&random] {
        const int kind = random.nextInt (40);
        return kind == 0 ? std::numeric_limits<float>::quiet_NaN() : kind == 1 ? 3.0f : random.nextFloat() * 2.0f - 1.0f;
    };
    const auto plainScan = [this] (int first, int count) {
        SauceWaveformView::Extremes e;
        const auto& input = inputs;
        const auto& output = outputs;
        for (int i = 0; i < count; ++i)
        {
            const auto slot = (size_t) ((first + i) % SauceWaveformView::kHistoryLength);
            e.minIn = juce::jmin (e.minIn, input[slot]);
            e.maxIn = juce::jmax (e.maxIn, input[slot]);
            e.minOut = juce::jmin (e.minOut, output[slot]);
            e.maxOut = juce::jmax (e.maxOut, output[slot]);
        }
        return e;
    };

    // Write positions 1000 (mid-block), 1024 (a block edge), 1029 after a whole wrap, and 1088.
    for (const int pushed : { 1000, 24, SauceWaveformView::kHistoryLength + 5, 59 })
    {
        for (int k = 0; k < pushed; ++k)
        {
            const float in = value(), out = value();
            view.pushSamples (&in, &out, 1);
            const auto slot = (size_t) ((view.getWriteIndex() + SauceWaveformView::kHistoryLength - 1) % SauceWaveformView::kHistoryLength);
            inputs[slot] = juce::jlimit (-1.0f, 1.0f, in);
            outputs[slot] = juce::jlimit (-1.0f, 1.0f, out);
        }
        for (int trial = 0; trial < 300; ++trial)
        {
            const int count = trial < 3 ? view.getFilledCount() : random.nextInt (juce::jmin (view.getFilledCount(), 5000)) + 1;
            // Spans that end at the write position (as the newest column does) and spans anywhere in what is filled.
            const int end = trial % 2 == 0 ? view.getWriteIndex() : view.getWriteIndex() - random.nextInt (view.getFilledCount() - count + 1);
            const int first = ((end - count) % SauceWaveformView::kHistoryLength + 2 * SauceWaveformView::kHistoryLength) % SauceWaveformView::kHistoryLength;
            const auto fast = view.extremesOf (first, count);
            const auto plain = plainScan (first, count);
            ASSERT_TRUE (fast.minIn == plain.minIn && fast.maxIn == plain.maxIn && fast.minOut == plain.minOut && fast.maxOut == plain.maxOut)
                << "write position " << view.getWriteIndex() << ", " << count << " pairs from slot " << first;
        }
    }
}

// A burst at the oldest retained samples, silence after it: it shows only when the window
// reaches back over the whole history.
class WaveformHistoryWindow : public WaveformView
{
protected:
    static constexpr int kPushed = 300000;
    static constexpr int kOldestKept = kPushed - SauceWaveformView::kHistoryLength;

    void pushBurstAtTheOldestKeptSamples()
    {
        push (kPushed, [] (int i) {
            const bool burst = i >= kOldestKept && i < kOldestKept + 2000;
            return burst ? square (i) : std::make_pair (0.0f, 0.0f);
        });
    }
};

TEST_F (WaveformHistoryWindow, At192kHzTheWindowIsTheWholeHistory)
{
    view.sampleRate = 192000.0; // 2.5 s would be 480000 pairs, longer than the history
    pushBurstAtTheOldestKeptSamples();
    const auto image = paint();
    const auto reference = blank();

    // Output and input of the burst sit in the same leftmost columns, nothing further right.
    for (const auto& [top, bottom] : { std::pair { 2, kHeight / 2 - 1 }, std::pair { kHeight / 2, kHeight - 2 } })
    {
        EXPECT_TRUE (columnDiffers (image, reference, 0, top, bottom));
        EXPECT_TRUE (columnDiffers (image, reference, 1, top, bottom));
        for (int column = 4; column < kColumns - 1; ++column)
            ASSERT_FALSE (columnDiffers (image, reference, column, top, bottom)) << column;
    }
}

TEST_F (WaveformHistoryWindow, At48kHzTheOldestSamplesFallOutsideTheWindow)
{
    pushBurstAtTheOldestKeptSamples();
    EXPECT_EQ (looktest::countDifferences (paint(), blank(), { 0, 0, kMarkerX, kHeight }), 0);
}

// A frame draws only the columns that changed and copies the rest from its picture: after any
// run of frames, at 100 % and zoomed, what it shows is what a view fed the same audio and drawn
// once from scratch shows.
TEST_F (WaveformView, AFrameDrawsOnlyWhatMovedAndShowsWhatAFreshViewDraws)
{
    const auto sine = [] (int i) {
        const float v = 0.8f * std::sin (0.0314f * (float) i) * (i % 7000 < 3500 ? 1.0f : 0.3f);
        return std::make_pair (v, 0.9f * v);
    };
    for (const int zoom : { 1, 2, 3 })
    {
        SCOPED_TRACE ("zoom " + std::to_string (zoom));
        SauceWaveformView live;
        live.setBounds (0, 0, kWidth, kHeight);
        live.accentColour = kAccent;
        const auto draw = [zoom] (SauceWaveformView& v) {
            return looktest::render (kWidth * zoom, kHeight * zoom, [&] (juce::Graphics& g) {
                g.addTransform (juce::AffineTransform::scale ((float) zoom));
                v.paint (g);
            });
        };

        int pushed = 0;
        const auto feed = [&] (SauceWaveformView& v, int from, int count) {
            push (v, count, [&] (int i) { return sine (from + i); });
        };
        // Filling (the window stretches over what there is), then 3 s, then a frame's worth at a time.
        for (const int count : { 20000, 124000, 1600, 1600, 1601, 800, 4800, 1600 })
        {
            feed (live, pushed, count);
            pushed += count;
            const auto shown = draw (live);

            SauceWaveformView fresh;
            fresh.setBounds (0, 0, kWidth, kHeight);
            fresh.accentColour = kAccent;
            feed (fresh, 0, pushed);
            ASSERT_EQ (looktest::countDifferences (shown, draw (fresh)), 0) << pushed << " pairs";

            if (pushed > 150000 && count <= 1601)
            {
                // About 5 new columns a frame, and those whose age crossed into the next fade step.
                EXPECT_GT (live.columnsDrawnLastPaint(), 0);
                EXPECT_LT (live.columnsDrawnLastPaint(), kColumns / 3) << pushed;
            }
        }
        // Nothing new: nothing drawn.
        draw (live);
        EXPECT_EQ (live.columnsDrawnLastPaint(), 0);
    }
}

TEST_F (WaveformView, ZoomedItIsTheHundredPercentPictureInBlocks)
{
    push (3 * (int) kRate, [] (int i) { return std::make_pair (std::sin (0.02f * (float) i), 0.5f * std::sin (0.05f * (float) i)); });
    const auto small = paint();
    for (const int zoom : { 2, 3 })
    {
        const auto big = looktest::render (kWidth * zoom, kHeight * zoom, [&] (juce::Graphics& g) {
            g.addTransform (juce::AffineTransform::scale ((float) zoom));
            view.paint (g);
        });
        int differences = 0;
        for (int y = 0; y < big.getHeight(); ++y)
            for (int x = 0; x < big.getWidth(); ++x)
                differences += looktest::argbAt (big, x, y) != looktest::argbAt (small, x / zoom, y / zoom) ? 1 : 0;
        EXPECT_EQ (differences, 0) << zoom;
    }
}

TEST_F (WaveformView, RateThatIsNotPositiveShowsNoWindow)
{
    push (3 * (int) kRate, [] (int i) { return square (i); });

    for (const double rate : { 0.0, -48000.0, std::nan ("") })
    {
        view.sampleRate = rate;
        EXPECT_EQ (looktest::countDifferences (paint(), blank()), 0) << rate;
    }
}
} // namespace
