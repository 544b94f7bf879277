#pragma once

#include "vst3/DeferringComponentHandler.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <array>
#include <vector>

namespace zestbox_vst3
{
/** The framework's plug-in factory as the host sees it, except that the edit controllers it
    makes come wrapped in a DeferringEditController. Every other call, and every other class,
    is the framework's own. Offers IPluginFactory2 and 3 where the framework's factory does.
    Reference counted; created with one reference. */
class ControllerWrappingFactory final : public Steinberg::IPluginFactory3
{
public:
    ControllerWrappingFactory (Steinberg::IPtr<Steinberg::IPluginFactory> framework, PostToMessageThread post);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString classId, Steinberg::FIDString interfaceId, void** object) override;
    Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
    Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown* context) override;

private:
    ~ControllerWrappingFactory();
    bool isController (Steinberg::FIDString classId) const;

    std::atomic<Steinberg::uint32> references { 1 };
    const Steinberg::IPtr<Steinberg::IPluginFactory> framework;
    Steinberg::IPtr<Steinberg::IPluginFactory2> framework2;
    Steinberg::IPtr<Steinberg::IPluginFactory3> framework3;
    const PostToMessageThread post;
    /** The class IDs of the framework's edit controllers. */
    std::vector<std::array<char, sizeof (Steinberg::TUID)>> controllers;
};
} // namespace zestbox_vst3
