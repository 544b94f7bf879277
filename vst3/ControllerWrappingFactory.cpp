/*
 * Stands in front of the framework's plug-in factory and passes calls through, stepping in only
 * when an edit controller is created. The constructor looks up the newer factory interfaces and
 * records the class IDs in the controller category; createInstance() checks against that record to
 * decide whether to wrap what the framework made. Lifetime follows the reference count, and
 * release() deletes the object.
 */
#include "vst3/ControllerWrappingFactory.h"

#include "vst3/DeferringEditController.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace Steinberg;

namespace zestbox_vst3
{
namespace
{
// Returns an empty pointer when the interface is not supported. queryInterface has already counted
// a reference for the caller, so owned() adopts it without adding another.
template <typename Interface>
IPtr<Interface> query (FUnknown& object, const TUID interfaceId)
{
    void* found = nullptr;
    if (object.queryInterface (interfaceId, &found) == kResultOk && found != nullptr)
        return owned (static_cast<Interface*> (found));
    return {};
}
} // namespace

// The framework pointer must not be null. It is declared before framework2 and framework3, so it
// is initialised first and they can be queried from it.
ControllerWrappingFactory::ControllerWrappingFactory (IPtr<IPluginFactory> frameworkIn, PostToMessageThread postIn)
    : framework (std::move (frameworkIn)),
      framework2 (query<IPluginFactory2> (*framework, IPluginFactory2_iid)),
      framework3 (query<IPluginFactory3> (*framework, IPluginFactory3_iid)),
      post (std::move (postIn))
{
    // The IDs are gathered once, here: a class that the framework registers later would be created
    // unwrapped.
    for (int32 index = 0; index < framework->countClasses(); ++index)
    {
        PClassInfo info;
        if (framework->getClassInfo (index, &info) == kResultOk
            && std::strncmp (info.category, kVstComponentControllerClass, PClassInfo::kCategorySize) == 0)
        {
            auto& id = controllers.emplace_back();
            std::memcpy (id.data(), info.cid, id.size());
        }
    }
}

ControllerWrappingFactory::~ControllerWrappingFactory() = default;

// A class ID is 16 raw bytes despite its string type and may contain zeros, hence memcmp and not a
// string comparison. Null is no controller.
bool ControllerWrappingFactory::isController (FIDString classId) const
{
    return classId != nullptr && std::any_of (controllers.begin(), controllers.end(), [classId] (const auto& id) {
               return std::memcmp (id.data(), classId, id.size()) == 0;
           });
}

tresult PLUGIN_API ControllerWrappingFactory::queryInterface (const TUID interfaceId, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    const auto is = [interfaceId] (const TUID other) { return FUnknownPrivate::iidEqual (interfaceId, other); };
    // The newer interfaces are admitted only if the framework has them, so the host is not led to
    // methods that could merely answer kNotImplemented.
    const bool offered = is (FUnknown_iid) || is (IPluginFactory_iid) || (is (IPluginFactory2_iid) && framework2 != nullptr)
                         || (is (IPluginFactory3_iid) && framework3 != nullptr);
    if (offered)
    {
        addRef();
        *object = static_cast<IPluginFactory3*> (this);
        return kResultOk;
    }
    return framework->queryInterface (interfaceId, object);
}

uint32 PLUGIN_API ControllerWrappingFactory::addRef()
{
    return ++references;
}

uint32 PLUGIN_API ControllerWrappingFactory::release()
{
    // Kept in a local because no member may be read after the delete.
    const auto left = --references;
    if (left == 0)
        delete this;
    return left;
}

tresult PLUGIN_API ControllerWrappingFactory::getFactoryInfo (PFactoryInfo* info)
{
    return framework->getFactoryInfo (info);
}

int32 PLUGIN_API ControllerWrappingFactory::countClasses()
{
    return framework->countClasses();
}

tresult PLUGIN_API ControllerWrappingFactory::getClassInfo (int32 index, PClassInfo* info)
{
    return framework->getClassInfo (index, info);
}

tresult PLUGIN_API ControllerWrappingFactory::createInstance (FIDString classId, FIDString interfaceId, void** object)
{
    // Null arguments also take this path, so the framework decides how to answer them.
    if (! isController (classId) || interfaceId == nullptr || object == nullptr)
        return framework->createInstance (classId, interfaceId, object);

    *object = nullptr;
    void* made = nullptr;
    // Asks for IEditController whatever the host requested, because that is what the wrapper
    // needs; the host's own interface is then requested from the wrapper.
    const auto result = framework->createInstance (classId, Vst::IEditController_iid, &made);
    // Success without an object is turned into kNoInterface, so the host never sees kResultOk with
    // a null pointer from here.
    if (result != kResultOk || made == nullptr)
        return result == kResultOk ? kNoInterface : result;
    // The inner owned() passes the controller's reference to the wrapper. The outer one is dropped
    // on return, so the wrapper lives on through the reference queryInterface gives the host, and
    // goes if the interface is refused.
    const auto controller = owned (new DeferringEditController (owned (static_cast<Vst::IEditController*> (made)), post));
    return controller->queryInterface (interfaceId, object);
}

tresult PLUGIN_API ControllerWrappingFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
    return framework2 != nullptr ? framework2->getClassInfo2 (index, info) : kNotImplemented;
}

tresult PLUGIN_API ControllerWrappingFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
    return framework3 != nullptr ? framework3->getClassInfoUnicode (index, info) : kNotImplemented;
}

tresult PLUGIN_API ControllerWrappingFactory::setHostContext (FUnknown* context)
{
    // The context goes to the framework alone; nothing is kept here.
    return framework3 != nullptr ? framework3->setHostContext (context) : kNotImplemented;
}
} // namespace zestbox_vst3
