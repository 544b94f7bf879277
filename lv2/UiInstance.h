#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <memory>

#include "lv2/EditorWindow.h"
#include "lv2/MessageLoop.h"
#include "lv2/PortLayout.h"
#include "processor/ZestboxAudioProcessor.h"

namespace zestbox_lv2
{
class PluginInstance;

/** The editor as an LV2 X11 UI, embedded in the window the host passes (ui:parent).

    The editor works on a processor of its own that only mirrors the plug-in's parameters: a
    value the user sets goes to the host as a control port write (with touch gestures where the
    host offers ui:touch), so the host shows it and records automation; a value the host sends
    (port_event) moves the mirror and so the editor. The scope and the colour meter show the
    plug-in's own audio data, fetched at every idle call through instance access; a host that
    does not offer instance access gets an empty scope and a resting meter.

    A value the plug-in holds that its port does not (a restored state of an earlier build set
    it) is written to the port once, as a user's change would be, where instance access shows
    it: the host then shows and saves the value the plug-in plays.

    Every call comes on the host's UI thread, which becomes the framework's message thread;
    the framework's queued messages (the editor's tick, repaints, X events) are handled in the
    idle calls, and by a thread of the plug-in's own once the last editor closes (see
    HostDrivenMessages). */
class UiInstance : private juce::AudioProcessorListener
{
public:
    /** Returns null when the host does not give a parent window. */
    static std::unique_ptr<UiInstance> create (LV2UI_Write_Function write, LV2UI_Controller controller,
                                               LV2UI_Widget* widget, const LV2_Feature* const* features);
    ~UiInstance() override;

    void portEvent (std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer);
    /** Options the host sets after instantiation: a new ui:scaleFactor zooms the editor. */
    void setOptions (const LV2_Options_Option* options);
    int idle();

private:
    UiInstance (LV2UI_Write_Function write, LV2UI_Controller controller, void* parent,
                PluginInstance* plugin, const LV2UI_Resize* resize, const LV2UI_Touch* touch, ScaleOption scale);

    void fetchAudioData();
    void writeHeldValues();
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalised) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    juce::ScopedJuceInitialiser_GUI framework;
    juce::SharedResourcePointer<HostDrivenMessages> messages;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    PluginInstance* plugin;
    const LV2UI_Touch* touch;
    ScaleOption scaleOption;
    ZestboxAudioProcessor mirror;
    const PortLayout layout { (std::uint32_t) mirror.getParameters().size() };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorWindow> window; // what the host embeds; holds the editor
    bool takingHostValue = false;
    std::uint32_t holdsWritten = 0;
};
} // namespace zestbox_lv2
