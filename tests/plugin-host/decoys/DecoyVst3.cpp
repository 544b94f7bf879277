// A stand-in for somebody else's VST3 plug-in, placed where the host check scans, so the check
// has to pick Zestbox by identity. Its factory lists two effects: "Decoy Tone", and one that is
// also called "Zestbox" but has a class id of its own. Both report a stereo bus each way and
// can be scanned; neither processes audio (IAudioProcessor is not offered).
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <atomic>
#include <cstring>

using namespace Steinberg;

namespace
{
constexpr const char* kVendor = "Decoy Audio";

struct DecoyClass
{
    const char* name;
    TUID classId;
};

// countClasses, getClassInfo and createInstance all work from this table, so a new entry is listed
// and can be created without other changes. Ids must differ, since createInstance takes the first
// match.
const DecoyClass decoyClasses[] = {
    { "Decoy Tone", INLINE_UID (0x44656330, 0x79546F6E, 0x65000000, 0x00000001) },
    { "Zestbox", INLINE_UID (0x44656330, 0x795A6573, 0x74626F78, 0x00000002) },
};

// Both pointers must lead to a full TUID. The ids are raw bytes that may contain zeros, as the
// first decoy's does, so a string comparison would stop too early.
bool sameId (const void* a, const void* b) { return std::memcmp (a, b, sizeof (TUID)) == 0; }

// strncpy writes no terminator when the source fills the space, so the last byte is set by hand; a
// longer text is cut to size - 1 characters. `size` must be at least 1.
void copyString (char8* destination, const char* source, size_t size)
{
    std::strncpy (destination, source, size - 1);
    destination[size - 1] = 0;
}

/** Reference counting shared by the factory and the components. */
template <typename Interface>
class Counted : public Interface
{
public:
    // Virtual because release() deletes through this base and the derived object has to be
    // destroyed whole.
    virtual ~Counted() = default;
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override
    {
        // The count is kept in a local because the member is gone after `delete this`. Using the
        // result of the atomic decrement also means that just one caller sees zero.
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    // Starts at 1: whoever calls new owns the first reference and has to release it.
    std::atomic<uint32> references { 1 };
};

class DecoyComponent final : public Counted<Vst::IComponent>
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        // The interfaces form a single inheritance chain, so the same pointer serves for all three
        // ids.
        if (sameId (iid, FUnknown_iid) || sameId (iid, IPluginBase_iid) || sameId (iid, Vst::IComponent_iid))
        {
            // The caller gets a reference of its own, to be given back with release().
            addRef();
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    tresult PLUGIN_API initialize (FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }
    tresult PLUGIN_API getControllerClassId (TUID) override { return kNotImplemented; }
    tresult PLUGIN_API setIoMode (Vst::IoMode) override { return kResultOk; }
    int32 PLUGIN_API getBusCount (Vst::MediaType type, Vst::BusDirection) override { return type == Vst::kAudio ? 1 : 0; }

    tresult PLUGIN_API getBusInfo (Vst::MediaType type, Vst::BusDirection direction, int32 index, Vst::BusInfo& bus) override
    {
        // Has to agree with getBusCount: one audio bus in each direction, so index 0 is the only
        // valid one, and no event buses.
        if (type != Vst::kAudio || index != 0)
            return kInvalidArgument;
        bus = {};
        bus.mediaType = type;
        bus.direction = direction;
        bus.channelCount = 2;
        bus.busType = Vst::kMain;
        bus.flags = Vst::BusInfo::kDefaultActive;
        return kResultOk;
    }

    tresult PLUGIN_API getRoutingInfo (Vst::RoutingInfo&, Vst::RoutingInfo&) override { return kNotImplemented; }
    tresult PLUGIN_API activateBus (Vst::MediaType, Vst::BusDirection, int32, TBool) override { return kResultOk; }
    tresult PLUGIN_API setActive (TBool) override { return kResultOk; }
    // Both state calls report success without touching the stream, so a saved state is empty.
    tresult PLUGIN_API setState (IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState (IBStream*) override { return kResultOk; }
};

class DecoyFactory final : public Counted<IPluginFactory>
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        // Newer factory interfaces are refused, which leaves a host getClassInfo as the way to
        // list the classes.
        if (sameId (iid, FUnknown_iid) || sameId (iid, IPluginFactory_iid))
        {
            addRef();
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override
    {
        *info = {};
        copyString (info->vendor, kVendor, sizeof (info->vendor));
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    }

    int32 PLUGIN_API countClasses() override { return (int32) (sizeof (decoyClasses) / sizeof (decoyClasses[0])); }

    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override
    {
        if (index < 0 || index >= countClasses())
            return kInvalidArgument;
        *info = {};
        std::memcpy (info->cid, decoyClasses[index].classId, sizeof (TUID));
        info->cardinality = PClassInfo::kManyInstances;
        copyString (info->category, kVstAudioEffectClass, sizeof (info->category));
        copyString (info->name, decoyClasses[index].name, sizeof (info->name));
        return kResultOk;
    }

    // `classId` is typed as a string but carries the 16 raw bytes of a class id. An unknown id
    // leaves the object null.
    tresult PLUGIN_API createInstance (FIDString classId, FIDString iid, void** object) override
    {
        *object = nullptr;
        for (const auto& decoy : decoyClasses)
            if (sameId (classId, decoy.classId))
            {
                auto* component = new DecoyComponent();
                const auto result = component->queryInterface (iid, object);
                // Gives up the reference from new. With a supported interface the count goes 1, 2,
                // 1 and the host holds the last one; with a refused one it goes 1, 0 and the
                // component deletes itself.
                component->release();
                return result;
            }
        return kNoInterface;
    }
};
} // namespace

// C linkage keeps the names unmangled, since a host looks these entry points up by name.
extern "C"
{
SMTG_EXPORT_SYMBOL bool ModuleEntry (void*) { return true; }
SMTG_EXPORT_SYMBOL bool ModuleExit() { return true; }
// Each call hands over a new factory with one reference, which the caller must release. Separate
// factories behave alike because they hold nothing but their count and read the same constant
// table.
SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory() { return new DecoyFactory(); }
}
