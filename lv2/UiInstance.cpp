/*
 * Shows the editor inside a host's window and keeps it in step with the plug-in. The editor is
 * bound to a mirror processor: host values enter through portEvent(), and changes made in the
 * editor leave through the listener callbacks as control port writes. The takingHostValue flag
 * separates the two directions, so that a value just received is not sent back. Audio data and
 * held values need direct access to the plug-in instance and are collected in idle(), which the
 * host has to call regularly because queued framework messages are dispatched there too.
 */
#include "lv2/UiInstance.h"

#include <lv2/core/lv2_util.h>
#include <lv2/instance-access/instance-access.h>

#include <algorithm>
#include <cmath>

#include "editor/DesktopScale.h"
#include "lv2/PluginInstance.h"

namespace zestbox_lv2
{
namespace
{
// Two buffers of this many floats live on the stack in fetchAudioData(), 32 KB together.
constexpr int kFetchBlock = 4096;

// Called at each entry from the host that touches the framework, not just once, because another
// thread may have held the role since the last call.
void becomeMessageThread()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}
} // namespace

std::unique_ptr<UiInstance> UiInstance::create (LV2UI_Write_Function write, LV2UI_Controller controller,
                                                LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    // The required pieces are checked before anything is built, so a refusal leaves nothing to
    // undo.
    auto* parent = lv2_features_data (features, LV2_UI__parent);
    if (parent == nullptr || write == nullptr || widget == nullptr)
        return nullptr;

    // A missing handle or one that fails the tag check gives a null plugin; the editor still
    // works, only without audio data and held values.
    auto* handle = lv2_features_data (features, LV2_INSTANCE_ACCESS_URI);
    auto* plugin = PluginInstance::isInstance (handle) ? static_cast<PluginInstance*> (handle) : nullptr;
    std::unique_ptr<UiInstance> ui (new UiInstance (write, controller, parent, plugin,
                                                    static_cast<const LV2UI_Resize*> (lv2_features_data (features, LV2_UI__resize)),
                                                    static_cast<const LV2UI_Touch*> (lv2_features_data (features, LV2_UI__touch)),
                                                    ScaleOption (features)));
    *widget = ui->window->getWindowHandle();
    return ui;
}

UiInstance::UiInstance (LV2UI_Write_Function writeFunction, LV2UI_Controller hostController, void* parent,
                        PluginInstance* pluginInstance, const LV2UI_Resize* resize, const LV2UI_Touch* touchFeature,
                        ScaleOption scale)
    : write (writeFunction), controller (hostController), plugin (pluginInstance), touch (touchFeature),
      scaleOption (scale)
{
    becomeMessageThread();
    editor.reset (mirror.createEditorIfNeeded());
    editor->setOpaque (true);
    // A host that gives no scale (Debian's jalv) leaves it to the desktop's, as the Standalone reads it.
    const float hostScale = scaleOption.initial();
    editor->setScaleFactor (hostScale > 0.0f ? hostScale : (float) desktopWindowScale());
    // The host hears the size at once and again whenever the zoom changes it.
    const auto askHost = [resize] (int width, int height) {
        // Without ui:resize the request is silently skipped. The lambda copies the pointer,
        // because it is used again after this constructor has returned.
        if (resize != nullptr && resize->ui_resize != nullptr)
            resize->ui_resize (resize->handle, width, height);
    };
    window = std::make_unique<EditorWindow> (*editor, askHost);
    // The native window comes into being here, as a child of the host's; create() can hand out its
    // handle only after this.
    window->addToDesktop (0, parent);
    window->setVisible (true);
    askHost (window->getWidth(), window->getHeight());
    // Listening starts last, so nothing that happens to the mirror during setup is written to the
    // host.
    mirror.addListener (this);
}

UiInstance::~UiInstance()
{
    becomeMessageThread();
    // Taken down in the reverse order of setup: no more callbacks first, then the window, which
    // refers to the editor, then the editor, while the mirror it works on still exists.
    mirror.removeListener (this);
    window.reset();
    editor.reset();
}

void UiInstance::portEvent (std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer)
{
    // Format 0 means a plain float. Audio, latency and enable ports give index -1 and end here.
    const int index = layout.parameterOf (port);
    if (index < 0 || format != 0 || size != sizeof (float) || buffer == nullptr)
        return;
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (mirror.getParameters()[index]);
    const float value = *static_cast<const float*> (buffer);
    if (parameter == nullptr || std::isnan (value))
        return;

    becomeMessageThread();
    const auto& range = parameter->getNormalisableRange();
    // The change below calls audioProcessorParameterChanged() before it returns; the flag makes
    // that call do nothing, which would otherwise echo the value to the host.
    const juce::ScopedValueSetter<bool> fromHost (takingHostValue, true);
    // Clamped in the parameter's own units, then normalised: in a range of 0 to 10, a value of 12
    // becomes 10 and then 1.0. NaN had to be rejected earlier, since clamping lets it through.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (juce::jlimit (range.start, range.end, value)));
}

void UiInstance::setOptions (const LV2_Options_Option* options)
{
    if (const float hostScale = scaleOption.find (options); hostScale > 0.0f)
    {
        becomeMessageThread();
        editor->setScaleFactor (hostScale);
    }
}

int UiInstance::idle()
{
    // The mirror is brought up to date before the messages are dispatched, so the editor's
    // handlers already see the new data in this call.
    becomeMessageThread();
    fetchAudioData();
    writeHeldValues();
    // One pass: what arrived since the last idle call, never a backlog, since the queue is
    // serviced all the time.
    HostDrivenMessages::dispatchPending();
    return 0;
}

void UiInstance::writeHeldValues()
{
    if (plugin == nullptr)
        return;
    const auto& controls = plugin->getControls();
    const auto holds = controls.holdCount();
    if (holds == holdsWritten)
        return;
    // Noted before the values are read, so a count that moves during the loop differs at the next
    // idle call and starts another pass. Each pass writes all parameters held at that time, not
    // just the new ones.
    holdsWritten = holds;
    const auto& played = plugin->getProcessor().getParameters();
    for (int index = 0; index < controls.size(); ++index)
    {
        auto* source = dynamic_cast<juce::RangedAudioParameter*> (played[index]);
        auto* shown = dynamic_cast<juce::RangedAudioParameter*> (mirror.getParameters()[index]);
        if (! controls.isHeld (index) || source == nullptr || shown == nullptr)
            continue;
        // Ports carry values in the parameter's own units, while the mirror takes the normalised
        // one.
        const float value = source->convertFrom0to1 (source->getValue());
        {
            // The flag suppresses the listener's write, so the host gets just the explicit one
            // below.
            const juce::ScopedValueSetter<bool> fromPlugin (takingHostValue, true);
            shown->setValueNotifyingHost (source->getValue());
        }
        write (controller, kFirstControl + (std::uint32_t) index, sizeof (float), 0, &value);
    }
}

void UiInstance::fetchAudioData()
{
    if (plugin == nullptr)
        return;
    auto& source = plugin->getProcessor();
    // Input and output arrive in pairs, so equal pops keep the scope's two traces aligned.
    float input[kFetchBlock], output[kFetchBlock];
    // At most 16 rounds, or 65536 samples, so a long backlog cannot stall the host's UI thread.
    for (int round = 0; round < 16; ++round)
    {
        // The processor pushes a chunk's input before its output, so the input may be ahead. With
        // 5000 and 4800 pending, the rounds take 4096 and 704 from each, and 200 input samples
        // wait for their partners.
        const int count = std::min (source.inputRing.pending(), source.outputRing.pending());
        if (count <= 0)
            break;
        const int n = std::min (count, kFetchBlock);
        mirror.inputRing.push (input, source.inputRing.pop (input, n));
        mirror.outputRing.push (output, source.outputRing.pop (output, n));
    }
    mirror.colourLevel.store (source.colourLevel.load());
    mirror.hostSampleRate.store (source.hostSampleRate.load());
}

void UiInstance::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalised)
{
    if (takingHostValue)
        return;
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (mirror.getParameters()[index]);
    if (parameter == nullptr)
        return;
    const float value = parameter->convertFrom0to1 (normalised);
    // Parameter 3, for example, is written to port 7, since the controls start at port 4.
    write (controller, kFirstControl + (std::uint32_t) index, sizeof (float), 0, &value);
}

void UiInstance::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    // Touch is optional, so both the feature and its function are checked; true opens the gesture
    // and the matching end callback sends false.
    if (touch != nullptr && touch->touch != nullptr)
        touch->touch (touch->handle, kFirstControl + (std::uint32_t) index, true);
}

void UiInstance::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (touch != nullptr && touch->touch != nullptr)
        touch->touch (touch->handle, kFirstControl + (std::uint32_t) index, false);
}
} // namespace zestbox_lv2
