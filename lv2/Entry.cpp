// The two symbols an LV2 host looks up in the binary: the plug-in and its UI.
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <cstring>

#include "lv2/PluginInstance.h"
#include "lv2/UiInstance.h"

namespace
{
using zestbox_lv2::PluginInstance;
using zestbox_lv2::UiInstance;

PluginInstance& plugin (LV2_Handle handle) { return *static_cast<PluginInstance*> (handle); }
UiInstance& ui (LV2UI_Handle handle) { return *static_cast<UiInstance*> (handle); }

/** Runs one entry point's work: no exception may cross the C interface into the host, so any
    that escapes ends as `failed`. */
template <typename Result, typename Work>
Result guarded (Work&& work, Result failed) noexcept
{
    try
    {
        return work();
    }
    catch (...)
    {
        return failed;
    }
}

template <typename Work>
void guarded (Work&& work) noexcept
{
    try
    {
        work();
    }
    catch (...)
    {
    }
}

const LV2_State_Interface stateInterface {
    [] (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, std::uint32_t, const LV2_Feature* const*) {
        return guarded ([&] { return plugin (handle).save (store, state); }, LV2_STATE_ERR_UNKNOWN);
    },
    [] (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, std::uint32_t,
        const LV2_Feature* const*) {
        return guarded ([&] { return plugin (handle).restore (retrieve, state); }, LV2_STATE_ERR_UNKNOWN);
    },
};

const LV2_Descriptor pluginDescriptor {
    zestbox_lv2::kPluginUri,
    [] (const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) -> LV2_Handle {
        return guarded ([&]() -> LV2_Handle { return new PluginInstance (sampleRate, features); }, LV2_Handle {});
    },
    [] (LV2_Handle handle, std::uint32_t port, void* data) { plugin (handle).connect (port, data); },
    // A failed activation leaves the instance inactive: run() then only reports the latency.
    [] (LV2_Handle handle) { guarded ([&] { plugin (handle).activate(); }); },
    [] (LV2_Handle handle, std::uint32_t numSamples) { plugin (handle).run (numSamples); },
    [] (LV2_Handle handle) { guarded ([&] { plugin (handle).deactivate(); }); },
    [] (LV2_Handle handle) { guarded ([&] { delete &plugin (handle); }); },
    [] (const char* uri) -> const void* {
        return std::strcmp (uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
    },
};

// The editor's size follows its zoom alone: a host's resize request is declined.
const LV2UI_Resize uiResize { nullptr, [] (LV2UI_Feature_Handle, int, int) { return 1; } };
// A host changes the UI's scale through the options interface (ui:scaleFactor).
const LV2_Options_Interface uiOptions {
    [] (LV2_Handle, LV2_Options_Option*) -> std::uint32_t { return LV2_OPTIONS_ERR_UNKNOWN; },
    [] (LV2_Handle handle, const LV2_Options_Option* options) -> std::uint32_t {
        return guarded ([&] { ui (handle).setOptions (options); return (std::uint32_t) LV2_OPTIONS_SUCCESS; },
                        (std::uint32_t) LV2_OPTIONS_ERR_UNKNOWN);
    },
};
// A UI whose idle call fails asks the host to close it.
const LV2UI_Idle_Interface uiIdle { [] (LV2UI_Handle handle) { return guarded ([&] { return ui (handle).idle(); }, 1); } };

const LV2UI_Descriptor uiDescriptor {
    zestbox_lv2::kUiUri,
    [] (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write, LV2UI_Controller controller,
        LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle {
        return guarded ([&]() -> LV2UI_Handle { return UiInstance::create (write, controller, widget, features).release(); },
                        LV2UI_Handle {});
    },
    [] (LV2UI_Handle handle) { guarded ([&] { delete &ui (handle); }); },
    [] (LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer) {
        guarded ([&] { ui (handle).portEvent (port, size, format, buffer); });
    },
    [] (const char* uri) -> const void* {
        if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
            return &uiIdle;
        if (std::strcmp (uri, LV2_UI__resize) == 0)
            return &uiResize;
        if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
            return &uiOptions;
        return nullptr;
    },
};
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (std::uint32_t index)
{
    return index == 0 ? &pluginDescriptor : nullptr;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (std::uint32_t index)
{
    return index == 0 ? &uiDescriptor : nullptr;
}
