#pragma once

#include "vst3/DeferringComponentHandler.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace zestbox_vst3
{
/** The framework's edit controller as the host sees it, with one change: the component handler
    the host sets reaches the framework through a DeferringComponentHandler, held while the
    host's setComponentState or setState runs, so the framework's restartComponent from inside
    those calls reaches the host after they have returned.

    Answers FUnknown, IPluginBase and IEditController itself and leaves every other interface
    (IEditController2, IConnectionPoint, IUnitInfo, IMidiMapping, ...) to the framework's
    controller, whose own objects the host then talks to. Reference counted; created with one
    reference. */
class DeferringEditController final : public Steinberg::Vst::IEditController
{
public:
    DeferringEditController (Steinberg::IPtr<Steinberg::Vst::IEditController> framework, PostToMessageThread post);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo (Steinberg::int32 index, Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value,
                                                         Steinberg::Vst::String128 text) override;
    Steinberg::tresult PLUGIN_API getParamValueByString (Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* text,
                                                         Steinberg::Vst::ParamValue& value) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API setComponentHandler (Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString name) override;

private:
    ~DeferringEditController();

    /** Runs `call` on the framework's controller with the handler held. */
    template <typename Call>
    Steinberg::tresult withRestartsHeld (Call&& call);
    void detachHandler();

    std::atomic<Steinberg::uint32> references { 1 };
    const Steinberg::IPtr<Steinberg::Vst::IEditController> framework;
    const PostToMessageThread post;
    // The host calls a controller from its UI thread only, so these need no lock.
    Steinberg::Vst::IComponentHandler* hostHandler = nullptr;
    Steinberg::IPtr<DeferringComponentHandler> handler;
};
} // namespace zestbox_vst3
