#pragma once

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace zestbox_vst3
{
/** Hands `job` to the thread the host's UI callbacks belong on, to run after the current call
    has returned; false when nothing will run it. */
using PostToMessageThread = std::function<bool (std::function<void()> job)>;

/** Stands between the framework's edit controller and the host's component handler and passes
    every call straight on, except restartComponent while a hold is on: some hosts call the
    controller's setComponentState with a lock held that their restartComponent takes again (and
    wait for ever), and the framework calls restartComponent inside setComponentState. Calls made
    during a hold are merged and delivered once, through `post`, after the last hold ends.

    Offers IComponentHandler2 where the host's handler does, and forwards queries for any other
    interface to the host's handler. Once detached, nothing more reaches the host: a delivery
    still on its way is dropped. Reference counted; created with one reference. */
class DeferringComponentHandler final : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler2
{
public:
    DeferringComponentHandler (Steinberg::Vst::IComponentHandler& hostHandler, PostToMessageThread post);

    void beginHold();
    void endHold();
    /** The host has let go of its handler. */
    void detach();

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API setDirty (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor (Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API startGroupEdit() override;
    Steinberg::tresult PLUGIN_API finishGroupEdit() override;

private:
    ~DeferringComponentHandler();

    /** Each call into the host runs on a reference of its own, taken under the lock and used
        outside it: a host's call may wait for a thread that is about to take the lock. */
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> host();
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler2> host2();
    void deliverHeld();

    std::atomic<Steinberg::uint32> references { 1 };
    const PostToMessageThread post;

    std::mutex lock;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> hostHandler;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler2> hostHandler2;
    int holds = 0;
    Steinberg::int32 heldFlags = 0;
    bool deliveryPosted = false;
};
} // namespace zestbox_vst3
