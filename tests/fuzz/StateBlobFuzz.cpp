// Any bytes as a saved state, through every path that reads one: the processor (VST3 and
// Standalone hosts) and the LV2 legacy string (here the bytes in its base-64 form, so the
// fuzzer spends its time on the blob rather than on the encoding). Whatever is loaded, the state saved next must
// read back as a state, with every value finite.
#include "lv2/LegacyState.h"
#include "processor/StateBlob.h"
#include "processor/ZestboxAudioProcessor.h"

#include <cmath>

namespace
{
ZestboxAudioProcessor& processor()
{
    // Kept for the whole run and never torn down (nor the processor): libFuzzer leaves through exit(), where the
    // framework's shutdown would run after its own static lists are gone.
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);
    static auto* instance = new ZestboxAudioProcessor();
    return *instance;
}

void checkSavedState (ZestboxAudioProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto xml = parseStateBlob (saved.getData(), (int) saved.getSize(), p.parameters.state.getType().toString());
    if (xml == nullptr)
        __builtin_trap(); // a saved state that does not load again
    for (auto* child : xml->getChildIterator())
        if (child->hasAttribute ("value") && ! std::isfinite (child->getDoubleAttribute ("value")))
            __builtin_trap(); // a non-finite value reached a saved state
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    p.setStateInformation (data, (int) std::min<size_t> (size, 1 << 24));
    checkSavedState (p);
    const auto legacy = juce::MemoryBlock (data, size).toBase64Encoding();
    restoreLegacyState (p, p.parameters, legacy.toRawUTF8(), legacy.getNumBytesAsUTF8());
    checkSavedState (p);
    return 0;
}
