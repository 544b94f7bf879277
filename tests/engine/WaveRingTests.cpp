// Single-producer, single-consumer sample FIFO: capacity, drops, wrap-around and a real
// two-thread run (also built under ThreadSanitizer).

#include "engine/WaveRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int usable = WaveRing::capacity - 1; // one slot always stays free

std::vector<float> numbered(int count, int first = 0)
{
    std::vector<float> v(count);
    for (int i = 0; i < count; ++i)
        v[i] = float(first + i);
    return v;
}

// 128 KiB of slots: keep rings off the stack.
class WaveRingTest : public ::testing::Test
{
protected:
    std::unique_ptr<WaveRing> ring = std::make_unique<WaveRing>();

    std::vector<float> popAll()
    {
        std::vector<float> out(WaveRing::capacity);
        out.resize(size_t(ring->pop(out.data(), int(out.size()))));
        return out;
    }
};

TEST_F(WaveRingTest, OverfullPushKeepsWhatFitsAndDropsTheRest)
{
    const auto in = numbered(40000);
    ring->push(in.data(), int(in.size()));
    EXPECT_EQ(ring->pending(), usable);
    EXPECT_EQ(ring->writePos.load(), usable);

    const auto more = numbered(10, 50000);
    ring->push(more.data(), int(more.size())); // full: stores nothing
    EXPECT_EQ(ring->pending(), usable);

    const auto out = popAll();
    EXPECT_EQ(out, std::vector<float>(in.begin(), in.begin() + usable)); // the oldest survive
    EXPECT_EQ(ring->pending(), 0);
}

TEST_F(WaveRingTest, PushAcrossTheEndWrapsToSlotZero)
{
    const auto first = numbered(30000);
    ring->push(first.data(), int(first.size()));
    EXPECT_EQ(popAll().size(), first.size());

    const auto second = numbered(5000, 30000);
    ring->push(second.data(), int(second.size()));
    EXPECT_EQ(ring->writePos.load(), 30000 + 5000 - WaveRing::capacity);
    EXPECT_EQ(ring->pending(), 5000); // counted across the wrap (write position below read)
    EXPECT_EQ(ring->data[0], 32768.0f);
    EXPECT_EQ(popAll(), second);
    EXPECT_EQ(ring->readPos.load(), ring->writePos.load());
}

TEST_F(WaveRingTest, PopTakesAtMostTheRequestedCountInOrder)
{
    const auto in = numbered(100);
    ring->push(in.data(), int(in.size()));
    std::vector<float> out(30);
    ASSERT_EQ(ring->pop(out.data(), 30), 30);
    EXPECT_EQ(out, numbered(30));
    EXPECT_EQ(ring->pending(), 70);
    EXPECT_EQ(ring->pop(out.data(), 0), 0);
    EXPECT_EQ(ring->pop(out.data(), -5), 0);
    EXPECT_EQ(ring->pending(), 70);
    EXPECT_EQ(popAll(), numbered(70, 30));
    EXPECT_EQ(ring->pop(out.data(), 30), 0);
}

TEST_F(WaveRingTest, EmptyOrNegativePushChangesNothing)
{
    const auto in = numbered(8);
    ring->push(in.data(), 3);
    ring->push(in.data(), 0);
    ring->push(in.data(), -4);
    EXPECT_EQ(ring->writePos.load(), 3);
    EXPECT_EQ(ring->pending(), 3);
}

TEST_F(WaveRingTest, ClearEmptiesAPendingRing)
{
    const auto in = numbered(32000);
    ring->push(in.data(), int(in.size()));
    std::vector<float> out(1000);
    ring->pop(out.data(), 1000);
    ring->push(in.data(), 1500); // writer wrapped, reader mid-way

    ring->clear();
    EXPECT_EQ(ring->pending(), 0);
    EXPECT_TRUE(popAll().empty());
    EXPECT_EQ(ring->readPos.load(), ring->writePos.load());

    const auto full = numbered(usable, 100000);
    ring->push(full.data(), usable); // the full capacity is usable again
    EXPECT_EQ(ring->pending(), usable);
    EXPECT_EQ(popAll(), full);
}

TEST_F(WaveRingTest, SamplesPushedAfterAClearReachTheNextPop)
{
    const auto old = numbered(3000);
    ring->push(old.data(), int(old.size()));
    ring->clear();
    ring->clear(); // a second preparation before the reader runs changes nothing more

    const auto fresh = numbered(700, 5000);
    ring->push(fresh.data(), int(fresh.size()));
    EXPECT_EQ(ring->pending(), 700);
    EXPECT_EQ(popAll(), fresh);
}

// ---------------------------------------------------------------------------------------------
// Two real threads. The producer pushes a numbered sequence in uneven chunks; the consumer pops in
// uneven chunks like the editor's tick.

constexpr int sequenceLength = 1 << 20; // exact in float (below 2^24)

TEST_F(WaveRingTest, ThreadsMoveASequenceWithoutLossWhenTheProducerWaits)
{
    // The producer only pushes what the ring reports free, so nothing is ever dropped and the
    // consumer must see 0, 1, 2, ... with no gap.
    std::thread producer([this] {
        const auto all = numbered(sequenceLength);
        int sent = 0, chunk = 1;
        while (sent < sequenceLength)
        {
            const int space = usable - ring->pending();
            const int n = std::min({ chunk, space, sequenceLength - sent });
            if (n > 0)
            {
                ring->push(all.data() + sent, n);
                sent += n;
                chunk = chunk * 7 % 1021 + 1;
            }
            else
                std::this_thread::yield();
        }
    });

    std::vector<float> buffer(4800);
    int expected = 0, chunk = 1, mismatches = 0;
    while (expected < sequenceLength)
    {
        const int got = ring->pop(buffer.data(), chunk);
        for (int i = 0; i < got; ++i)
            mismatches += buffer[size_t(i)] != float(expected + i) ? 1 : 0;
        expected += got;
        chunk = chunk * 13 % 4800 + 1;
        if (got == 0)
            std::this_thread::yield();
    }
    producer.join();

    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(expected, sequenceLength);
    EXPECT_EQ(ring->pending(), 0);
}

TEST_F(WaveRingTest, ThreadsKeepOrderWhenTheProducerOverruns)
{
    // A producer that never waits overruns a slow consumer; drops may leave gaps, but what arrives
    // must be strictly increasing: pending samples are never overwritten or reordered.
    std::atomic<bool> producerDone { false };
    std::thread producer([this, &producerDone] {
        const auto all = numbered(sequenceLength);
        for (int sent = 0; sent < sequenceLength; sent += 512)
            ring->push(all.data() + sent, 512);
        producerDone.store(true);
    });

    // Let the ring fill up first: the producer has far more to send, so it must drop some.
    while (ring->pending() < usable && !producerDone.load())
        std::this_thread::yield();

    std::vector<float> buffer(64);
    float last = -1.0f;
    int received = 0, disorder = 0;
    auto check = [&](const float* v, int n) {
        for (int i = 0; i < n; ++i)
        {
            disorder += v[i] > last ? 0 : 1;
            last = v[i];
        }
        received += n;
    };
    while (!producerDone.load())
    {
        check(buffer.data(), ring->pop(buffer.data(), int(buffer.size())));
        std::this_thread::yield(); // a slow consumer, so the ring really fills up
    }
    producer.join();
    const auto rest = popAll();
    check(rest.data(), int(rest.size()));

    EXPECT_EQ(disorder, 0);
    EXPECT_GT(received, 0);
    EXPECT_LT(received, sequenceLength) << "the producer never overran the consumer: nothing was dropped";
    EXPECT_EQ(ring->pending(), 0);
}

TEST_F(WaveRingTest, ClearDuringAConcurrentDrainNeverShowsStaleSamplesOrLosesSpace)
{
    // The producer thread stands in for the audio thread and its preparation: it clears the ring
    // (as preparation does while processing is stopped), then pushes a numbered run tagged with
    // the round. It pushes faster than the consumer drains, so the consumer is nearly always in
    // the middle of a 4800-sample drain, like the editor's tick, when a clear comes. What
    // arrives must rise strictly: an older round after a newer one, or zeros from slots never
    // written, mean a drain put a stale read position back over the clear.
    constexpr int rounds = 300;
    constexpr int runLength = 8192;
    constexpr int drainSize = 4800;
    const auto tag = [](int round, int i) { return float(round * runLength + i); }; // exact below 2^24

    std::atomic<bool> producerDone { false };
    std::atomic<int> drains { 0 };
    std::thread producer([&] {
        std::vector<float> run(runLength);
        for (int round = 0; round < rounds; ++round)
        {
            // Wait for one more drain, so clears land amid drains even on a busy machine.
            for (const int seen = drains.load(); drains.load() == seen;)
                std::this_thread::yield();
            ring->clear();
            for (int i = 0; i < runLength; ++i)
                run[size_t(i)] = tag(round, i);
            for (int done = 0; done < runLength; done += 512)
                ring->push(run.data() + done, 512);
        }
        producerDone.store(true);
    });

    // The consumer only drains (straight into one long record) so that it spends nearly all its
    // time inside pop; the record is checked afterwards.
    std::vector<float> record(size_t(rounds + 1) * runLength);
    size_t received = 0;
    while (!producerDone.load())
    {
        const int room = int(std::min<size_t>(drainSize, record.size() - received));
        received += size_t(ring->pop(record.data() + received, room));
        drains.fetch_add(1);
    }
    producer.join();
    received += size_t(ring->pop(record.data() + received, int(std::min<size_t>(usable, record.size() - received))));

    int disorder = 0;
    for (size_t i = 1; i < received; ++i)
        disorder += record[i] > record[i - 1] ? 0 : 1;
    const float last = received > 0 ? record[received - 1] : -1.0f;

    EXPECT_EQ(disorder, 0);
    EXPECT_GT(received, 0);
    EXPECT_EQ(last, tag(rounds - 1, runLength - 1)); // nothing after the final clear is lost

    // Once the reader has caught up, the producer has its whole capacity again.
    ring->clear();
    EXPECT_TRUE(popAll().empty());
    const auto full = numbered(usable);
    ring->push(full.data(), usable);
    EXPECT_EQ(ring->pending(), usable);
}

} // namespace
