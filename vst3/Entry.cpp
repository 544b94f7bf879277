// The VST3 entry point a host looks up. It hands out the framework's factory with its edit
// controllers wrapped (see DeferringEditController.h); the build renames the framework's own
// entry point to ZESTBOX_FRAMEWORK_FACTORY where the framework's wrapper is compiled.
#include "vst3/ControllerWrappingFactory.h"

#include <juce_events/juce_events.h>

extern "C" Steinberg::IPluginFactory* PLUGIN_API ZESTBOX_FRAMEWORK_FACTORY();

namespace
{
/** The framework's message thread: the host's UI thread once an editor has attached the
    framework to the host's run loop, before that a thread of the framework's own. */
bool postToMessageThread (std::function<void()> job)
{
    return juce::MessageManager::callAsync (std::move (job));
}
} // namespace

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    auto framework = Steinberg::owned (ZESTBOX_FRAMEWORK_FACTORY());
    if (framework == nullptr)
        return nullptr;
    try
    {
        return new zestbox_vst3::ControllerWrappingFactory (std::move (framework), postToMessageThread);
    }
    catch (...) // no exception may cross into the host
    {
        return nullptr;
    }
}
