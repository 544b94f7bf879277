/*
 * Passes the host's edit controller calls on to the framework's controller, changing only what
 * concerns the component handler. setComponentHandler wraps the host's handler in a
 * DeferringComponentHandler and gives the framework that wrapper. setComponentState and setState
 * put a hold on the wrapper for the length of the call, so restarts requested meanwhile are
 * delivered later. terminate, a handler change and destruction each detach the wrapper, which cuts
 * the framework off from the host's handler.
 */
#include "vst3/DeferringEditController.h"

#include <utility>

using namespace Steinberg;

namespace zestbox_vst3
{
DeferringEditController::DeferringEditController (IPtr<Vst::IEditController> frameworkIn, PostToMessageThread postIn)
    : framework (std::move (frameworkIn)), post (std::move (postIn))
{
}

DeferringEditController::~DeferringEditController()
{
    // Does nothing after terminate, which has already cleared the handler; it matters when the
    // last reference goes without that call.
    detachHandler();
}

template <typename Call>
tresult DeferringEditController::withRestartsHeld (Call&& call)
{
    // The handler may change during the call; the one held is the one released.
    const IPtr<DeferringComponentHandler> held = handler;
    if (held != nullptr)
        held->beginHold();
    const auto result = call();
    if (held != nullptr)
        held->endHold();
    return result;
}

void DeferringEditController::detachHandler()
{
    // Detaching comes before the reference is dropped, because the framework may keep its own
    // reference and go on calling the wrapper.
    if (handler != nullptr)
        handler->detach();
    handler = nullptr;
    hostHandler = nullptr;
}

tresult PLUGIN_API DeferringEditController::queryInterface (const TUID interfaceId, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual (interfaceId, FUnknown_iid) || FUnknownPrivate::iidEqual (interfaceId, IPluginBase_iid)
        || FUnknownPrivate::iidEqual (interfaceId, Vst::IEditController_iid))
    {
        addRef();
        *object = static_cast<Vst::IEditController*> (this);
        return kResultOk;
    }
    // A pointer handed out here is the framework's, so `references` does not count it.
    return framework->queryInterface (interfaceId, object);
}

uint32 PLUGIN_API DeferringEditController::addRef()
{
    return ++references;
}

uint32 PLUGIN_API DeferringEditController::release()
{
    // The count is kept in a local because `references` is gone once the object is deleted.
    const auto left = --references;
    if (left == 0)
        delete this;
    return left;
}

tresult PLUGIN_API DeferringEditController::initialize (FUnknown* context)
{
    return framework->initialize (context);
}

tresult PLUGIN_API DeferringEditController::terminate()
{
    const auto result = framework->terminate();
    // Detached only after the framework has terminated, so calls it makes to the handler while
    // shutting down still get through.
    detachHandler();
    return result;
}

tresult PLUGIN_API DeferringEditController::setComponentState (IBStream* state)
{
    return withRestartsHeld ([&] { return framework->setComponentState (state); });
}

tresult PLUGIN_API DeferringEditController::setState (IBStream* state)
{
    return withRestartsHeld ([&] { return framework->setState (state); });
}

tresult PLUGIN_API DeferringEditController::getState (IBStream* state)
{
    return framework->getState (state);
}

int32 PLUGIN_API DeferringEditController::getParameterCount()
{
    return framework->getParameterCount();
}

tresult PLUGIN_API DeferringEditController::getParameterInfo (int32 index, Vst::ParameterInfo& info)
{
    return framework->getParameterInfo (index, info);
}

tresult PLUGIN_API DeferringEditController::getParamStringByValue (Vst::ParamID id, Vst::ParamValue value, Vst::String128 text)
{
    return framework->getParamStringByValue (id, value, text);
}

tresult PLUGIN_API DeferringEditController::getParamValueByString (Vst::ParamID id, Vst::TChar* text, Vst::ParamValue& value)
{
    return framework->getParamValueByString (id, text, value);
}

Vst::ParamValue PLUGIN_API DeferringEditController::normalizedParamToPlain (Vst::ParamID id, Vst::ParamValue value)
{
    return framework->normalizedParamToPlain (id, value);
}

Vst::ParamValue PLUGIN_API DeferringEditController::plainParamToNormalized (Vst::ParamID id, Vst::ParamValue value)
{
    return framework->plainParamToNormalized (id, value);
}

Vst::ParamValue PLUGIN_API DeferringEditController::getParamNormalized (Vst::ParamID id)
{
    return framework->getParamNormalized (id);
}

tresult PLUGIN_API DeferringEditController::setParamNormalized (Vst::ParamID id, Vst::ParamValue value)
{
    return framework->setParamNormalized (id, value);
}

tresult PLUGIN_API DeferringEditController::setComponentHandler (Vst::IComponentHandler* newHandler)
{
    // `hostHandler` is only compared, never called through. Setting the same handler again keeps
    // the current wrapper, along with its holds and merged flags; null with none set also ends
    // here.
    if (newHandler == hostHandler)
        return kResultTrue;
    IPtr<DeferringComponentHandler> next;
    if (newHandler != nullptr)
        next = owned (new DeferringComponentHandler (*newHandler, post));
    // The framework gets the new wrapper before the old one is detached, so it is not left with a
    // dead handler in between.
    const auto result = framework->setComponentHandler (next);
    // Clears both members, so it must precede the assignments below. The switch happens whatever
    // the framework returned.
    detachHandler();
    handler = next;
    hostHandler = newHandler;
    return result;
}

IPlugView* PLUGIN_API DeferringEditController::createView (FIDString name)
{
    return framework->createView (name);
}
} // namespace zestbox_vst3
