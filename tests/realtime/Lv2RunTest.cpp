#include "realtime/RealtimeWatch.h"
#include "support/Lv2TestHost.h"

#include <cmath>
#include <random>

// The LV2 entry's run(): it reads the control ports, hands changed values to the parameters and
// processes the host's buffers, with neither allocation nor lock, for blocks of any length up to
// the bound and beyond it (the host may not say its bound), including empty ones.
TEST (Lv2RunTest, RunNeitherAllocatesNorLocks)
{
    constexpr int kBound = 256;
    Lv2TestHost host (48000.0, kBound);
    host.plugin->activate();

    const int sizes[] = { 0, 1, 17, kBound - 1, kBound, kBound + 1, 3 * kBound + 5 };
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    long allocations = 0, locks = 0;
    for (int round = 0; round < 42; ++round)
    {
        const int n = sizes[(size_t) round % std::size (sizes)];
        for (auto& channel : host.inputs)
            for (int i = 0; i < n; ++i)
                channel[(size_t) i] = noise (random);

        // Every port moves somewhere in its range (and beyond), the switches flip, a NaN arrives.
        for (size_t i = 0; i < host.controls.size(); ++i)
            host.controls[i] = (i + (size_t) round) % 5 == 0 ? NAN : 30.0f * noise (random);
        host.control ("multiband") = (float) ((round / 5) % 2);
        host.control ("bypass") = (float) ((round / 3) % 2);
        host.enabled = (float) ((round / 7) % 2);

        ScopedRealtimeWatch watch;
        host.plugin->run ((std::uint32_t) n);
        allocations += watch.allocations();
        locks += watch.locks();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
    for (const auto& channel : host.outputs)
        for (const float sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}
