/*
 * Picks and opens audio devices when the saved settings give a device type but no device name. The
 * helpers rank the type's device names, default first, and pass over inputs that only carry
 * monitor channels. The public function checks that the case applies, tries the saved type, then
 * turns to the other available types, and words the outcome as one message.
 */
#include "standalone/UnnamedDeviceFallback.h"

#include <memory>

namespace
{
// A name made only of spaces counts as no name.
bool namesNoDevice (const juce::XmlElement& setup)
{
    for (const auto* attribute : { "audioDeviceName", "audioInputDeviceName", "audioOutputDeviceName" })
        if (setup.getStringAttribute (attribute).trim().isNotEmpty())
            return false;
    return true;
}

// Creates the device without opening it, just to read its channel names. One channel without the
// prefix is enough for false: monitor_FL with capture_FR is not a pure monitor. A device that
// cannot be created or lists no channels also gives false, so it stays a candidate.
bool onlyMonitors (juce::AudioIODeviceType& type, const juce::String& input)
{
    const std::unique_ptr<juce::AudioIODevice> device (type.createDevice ({}, input));
    if (device == nullptr)
        return false;
    const auto channels = device->getInputChannelNames();
    if (channels.isEmpty())
        return false;
    for (const auto& channel : channels)
        if (! channel.startsWith ("monitor_"))
            return false;
    return true;
}

/** The type's default device first (JACK's is its first), then the others in its order. */
juce::StringArray inDefaultOrder (juce::AudioIODeviceType& type, bool inputs)
{
    auto names = type.getDeviceNames (inputs);
    const int index = type.getDefaultDeviceIndex (inputs);
    // Index 0 is in place already, and an index outside the list is ignored. With A, B, C and
    // default 2 the order becomes C, A, B.
    if (index > 0 && index < names.size())
        names.move (index, 0);
    return names;
}

juce::String firstInput (juce::AudioIODeviceType& type)
{
    const auto inputs = inDefaultOrder (type, true);
    for (const auto& input : inputs)
        if (! onlyMonitors (type, input))
            return input;
    // With nothing but monitors, the first of them is still taken.
    return inputs.isEmpty() ? juce::String() : inputs[0];
}

juce::String quoted (const juce::String& name)
{
    return name.isEmpty() ? juce::String ("none") : name.quoted();
}
} // namespace

juce::String openDevicesForUnnamedSetup (juce::AudioDeviceManager& manager, const juce::XmlElement* savedSetup)
{
    // A device that is already open is left alone.
    if (savedSetup == nullptr || ! savedSetup->hasTagName ("DEVICESETUP") || ! namesNoDevice (*savedSetup)
        || manager.getCurrentAudioDevice() != nullptr)
        return {};
    const auto typeName = savedSetup->getStringAttribute ("deviceType");
    // The setup below applies to the manager's current type, so that type must be the one saved.
    auto* type = manager.getCurrentDeviceTypeObject();
    if (typeName.isEmpty() || type == nullptr || type->getTypeName() != typeName)
        return {};

    // Device names may be asked for only after a scan. With no outputs, index 0 gives an empty
    // string, which stands for no device.
    type->scanForDevices();
    const auto output = inDefaultOrder (*type, false)[0];
    const auto input = firstInput (*type);
    if (input.isNotEmpty() || output.isNotEmpty())
    {
        // Starting from the current setup keeps its other values, such as sample rate and buffer
        // size.
        auto setup = manager.getAudioDeviceSetup();
        setup.inputDeviceName = input;
        setup.outputDeviceName = output;
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
        // The true marks the setup as the user's choice, which makes the manager save it; the type
        // change further down passes false.
        const auto error = manager.setAudioDeviceSetup (setup, true);
        if (error.isNotEmpty())
            return "Zestbox: the audio settings choose " + typeName + " but no device, and its first devices did not open: " + error;
        return "Zestbox: the audio settings choose " + typeName + " but no device; opened " + quoted (input)
               + " for input and " + quoted (output) + " for output";
    }

    // The type offers nothing now (a JACK server that is not running): the first type that does,
    // as for a saved device that is not there.
    for (auto* other : manager.getAvailableDeviceTypes())
    {
        other->scanForDevices();
        // Only output names are asked for, so a type with inputs alone is passed over.
        if (other == type || other->getDeviceNames (false).isEmpty())
            continue;
        manager.setCurrentAudioDeviceType (other->getTypeName(), false);
        // Null if the switch opened nothing; the message then says none.
        const auto* device = manager.getCurrentAudioDevice();
        return "Zestbox: the audio settings choose " + typeName + " but no device, and " + typeName
               + " offers none; playing through " + other->getTypeName() + " "
               + quoted (device != nullptr ? device->getName() : juce::String());
    }
    return "Zestbox: the audio settings choose " + typeName + " but no device, and no audio device is there";
}
