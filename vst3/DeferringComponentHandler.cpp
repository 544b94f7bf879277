/*
 * Relays a controller's calls to the host's component handler, but holds back restart requests
 * while a hold is open. Flags gathered during a hold are merged, and the end of the last hold
 * posts a job that sends them in one call. One mutex guards the hold count, the flags, the posted
 * mark and the host pointers; calls into the host are made outside it, since the host may call
 * back and the mutex is not recursive. After detach() nothing more reaches the host.
 */
#include "vst3/DeferringComponentHandler.h"

#include <utility>

using namespace Steinberg;

namespace zestbox_vst3
{
DeferringComponentHandler::DeferringComponentHandler (Vst::IComponentHandler& hostHandlerIn, PostToMessageThread postIn)
    : post (std::move (postIn)), hostHandler (&hostHandlerIn)
{
    // The second interface is optional: without it hostHandler2 stays null and the calls that need
    // it answer kResultFalse.
    void* second = nullptr;
    if (hostHandlerIn.queryInterface (Vst::IComponentHandler2_iid, &second) == kResultOk && second != nullptr)
        hostHandler2 = owned (static_cast<Vst::IComponentHandler2*> (second));
}

DeferringComponentHandler::~DeferringComponentHandler() = default;

// Holds nest and may overlap; each call needs one matching endHold(), or restart requests stay
// held.
void DeferringComponentHandler::beginHold()
{
    const std::lock_guard<std::mutex> guard (lock);
    ++holds;
}

void DeferringComponentHandler::endHold()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // The decrement comes first, so it happens whatever the other tests say. Nothing is posted
        // while another hold is open, when no flags wait, when a job is already on its way, or
        // after detach(). With two holds open, the first end leaves the count at 1 and returns;
        // the second reaches 0 and posts.
        if (--holds > 0 || heldFlags == 0 || deliveryPosted || hostHandler == nullptr)
            return;
        // Set under the lock and before posting, so that another hold ending meanwhile does not
        // post a second job; the pending one picks up its flags too.
        deliveryPosted = true;
    }
    // The job keeps this object alive until it has run, or until it is thrown away unrun.
    IPtr<DeferringComponentHandler> self (this);
    if (! post ([self] { self->deliverHeld(); }))
    {
        // Nothing will run it (the message thread is gone): the host has the state it set.
        const std::lock_guard<std::mutex> guard (lock);
        // Cleared as well so that a later hold can try to post again.
        deliveryPosted = false;
        heldFlags = 0;
    }
}

void DeferringComponentHandler::deliverHeld()
{
    IPtr<Vst::IComponentHandler> target;
    int32 flags = 0;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Cleared even if this run delivers nothing: left set, it would make the newer hold's
        // endHold() return early and its flags would never be sent.
        deliveryPosted = false;
        // A hold that began since the job was posted delivers these with its own when it ends.
        if (holds > 0)
            return;
        // Taken and zeroed in one locked step, so the same flags are not sent twice.
        flags = std::exchange (heldFlags, 0);
        target = hostHandler;
    }
    if (target != nullptr && flags != 0)
        target->restartComponent (flags);
}

// A job already posted still runs but finds no host and no flags. The hold count is left alone, so
// holds open now can still end normally.
void DeferringComponentHandler::detach()
{
    IPtr<Vst::IComponentHandler> first;
    IPtr<Vst::IComponentHandler2> second;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Copied, then cleared: the SDK's pointer has no move when its headers take the compiler
        // for an old GCC (clang), and a moved-from member would keep its reference.
        first = hostHandler;
        second = hostHandler2;
        hostHandler = nullptr;
        hostHandler2 = nullptr;
        heldFlags = 0;
    }
    // The host's references go here, outside the lock.
}

// Returns a counted copy, which keeps the host's handler alive through the caller's use of it even
// if detach() runs on another thread meanwhile.
IPtr<Vst::IComponentHandler> DeferringComponentHandler::host()
{
    const std::lock_guard<std::mutex> guard (lock);
    return hostHandler;
}

IPtr<Vst::IComponentHandler2> DeferringComponentHandler::host2()
{
    const std::lock_guard<std::mutex> guard (lock);
    return hostHandler2;
}

tresult PLUGIN_API DeferringComponentHandler::queryInterface (const TUID interfaceId, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual (interfaceId, FUnknown_iid) || FUnknownPrivate::iidEqual (interfaceId, Vst::IComponentHandler_iid))
    {
        addRef();
        *object = static_cast<Vst::IComponentHandler*> (this);
        return kResultOk;
    }
    // Offered only while the host's own handler has it, so after detach() this interface is
    // refused.
    if (FUnknownPrivate::iidEqual (interfaceId, Vst::IComponentHandler2_iid) && host2() != nullptr)
    {
        addRef();
        *object = static_cast<Vst::IComponentHandler2*> (this);
        return kResultOk;
    }
    // Other interfaces are answered by the host's handler, and the pointer handed out is then the
    // host's, not this object's.
    if (auto target = host())
        return target->queryInterface (interfaceId, object);
    *object = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API DeferringComponentHandler::addRef()
{
    return ++references;
}

uint32 PLUGIN_API DeferringComponentHandler::release()
{
    const auto left = --references;
    if (left == 0)
        delete this;
    return left;
}

tresult PLUGIN_API DeferringComponentHandler::beginEdit (Vst::ParamID id)
{
    // Edits are not held back: they go to the host at once, even during a hold, and give
    // kResultFalse once detached.
    auto target = host();
    return target != nullptr ? target->beginEdit (id) : kResultFalse;
}

tresult PLUGIN_API DeferringComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue value)
{
    auto target = host();
    return target != nullptr ? target->performEdit (id, value) : kResultFalse;
}

tresult PLUGIN_API DeferringComponentHandler::endEdit (Vst::ParamID id)
{
    auto target = host();
    return target != nullptr ? target->endEdit (id) : kResultFalse;
}

tresult PLUGIN_API DeferringComponentHandler::restartComponent (int32 flags)
{
    IPtr<Vst::IComponentHandler> target;
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (hostHandler == nullptr)
            return kResultFalse;
        if (holds > 0)
        {
            // Repeated requests merge bit by bit: flags 2 and then 8 are delivered as 10 in a
            // single call. The caller is told kResultOk before the host has seen them.
            heldFlags |= flags;
            return kResultOk;
        }
        // With no hold open the request goes straight through on the calling thread, and so may
        // overtake flags whose job is still pending.
        target = hostHandler;
    }
    return target->restartComponent (flags);
}

tresult PLUGIN_API DeferringComponentHandler::setDirty (TBool state)
{
    // Null both after detach() and when the host never offered the second interface; the group
    // edit calls below rely on the same test.
    auto target = host2();
    return target != nullptr ? target->setDirty (state) : kResultFalse;
}

tresult PLUGIN_API DeferringComponentHandler::requestOpenEditor (FIDString name)
{
    auto target = host2();
    return target != nullptr ? target->requestOpenEditor (name) : kResultFalse;
}

tresult PLUGIN_API DeferringComponentHandler::startGroupEdit()
{
    auto target = host2();
    return target != nullptr ? target->startGroupEdit() : kResultFalse;
}

tresult PLUGIN_API DeferringComponentHandler::finishGroupEdit()
{
    auto target = host2();
    return target != nullptr ? target->finishGroupEdit() : kResultFalse;
}
} // namespace zestbox_vst3
