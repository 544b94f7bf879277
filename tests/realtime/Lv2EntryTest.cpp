// The LV2 entry points as a host calls them, through the descriptor, when memory runs out.
#include "realtime/RealtimeWatch.h"
#include "support/Lv2TestHost.h"

#include <algorithm>

// Preparing allocates; under memory pressure that can throw. The exception must not cross the
// C interface into the host: activation fails quietly and the instance stays inactive, its
// run() then reporting the latency and writing no audio.
TEST (Lv2EntryTest, AFailedActivationStaysInsideAndLeavesTheInstanceInactive)
{
    const auto* descriptor = lv2_descriptor (0);
    ASSERT_NE (descriptor, nullptr);
    Lv2TestHost host;
    LV2_Handle handle = host.plugin.get();

    const long failedBefore = failedAllocations();
    failNextAllocation();
    EXPECT_NO_THROW (descriptor->activate (handle));
    ASSERT_EQ (failedAllocations(), failedBefore + 1) << "activation allocates through the replaced allocator";

    constexpr float kUntouched = 7.0f;
    for (int c = 0; c < 2; ++c)
    {
        std::fill (host.inputs[(size_t) c].begin(), host.inputs[(size_t) c].end(), 0.5f);
        std::fill (host.outputs[(size_t) c].begin(), host.outputs[(size_t) c].end(), kUntouched);
    }
    descriptor->run (handle, 256);
    EXPECT_EQ (host.latency, (float) ZestboxAudioProcessor::kLatencySamples);
    for (const auto& channel : host.outputs)
        EXPECT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float sample) { return sample == kUntouched; }))
            << "an inactive instance writes no audio";

    // Activated again with memory to spare, it plays.
    descriptor->activate (handle);
    descriptor->run (handle, 256);
    EXPECT_NE (host.outputs[0][255], kUntouched);
    descriptor->deactivate (handle);
}
