#include "vst3/PresetFile.h"

#include "processor/FactoryPresets.h"

namespace vst3_preset
{
juce::MemoryBlock file (const juce::String& classId, const juce::MemoryBlock& componentState)
{
    constexpr int kClassIdLength = 32;
    // Chunk ID, version, class ID and the chunk list's offset: the state follows at once.
    constexpr juce::int64 kHeaderSize = 4 + 4 + kClassIdLength + 8;
    jassert (classId.length() == kClassIdLength && classId.containsOnly ("0123456789ABCDEF"));

    const auto stateSize = (juce::int64) componentState.getSize();
    juce::MemoryOutputStream out; // the format's numbers are little-endian, as this stream writes them
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (classId.toRawUTF8(), kClassIdLength);
    out.writeInt64 (kHeaderSize + stateSize);
    out << componentState;
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (kHeaderSize);
    out.writeInt64 (stateSize);
    return out.getMemoryBlock();
}

juce::String fileName (int sauce, int preset)
{
    const auto label = factoryPresetLabel (sauce, preset);
    return label.empty() ? juce::String() : juce::String::fromUTF8 (label.c_str()).replace (": ", " - ") + ".vstpreset";
}
} // namespace vst3_preset
