// The VST3 edit controller wrapper and its component handler, with a fake host handler and a
// fake framework controller: restartComponent from inside the host's state calls reaches the
// host afterwards, once, on the message thread's queue; everything else passes straight on.
#include "vst3/ControllerWrappingFactory.h"
#include "vst3/DeferringEditController.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Steinberg;
using zestbox_vst3::DeferringEditController;

namespace
{
// A TUID parameter arrives as a pointer, so the bytes are compared, not the addresses; sizeof
// takes the array type and so covers the whole identifier. Class identifiers passed as FIDString
// can be compared the same way.
bool sameId (const TUID a, const TUID b) { return std::memcmp (a, b, sizeof (TUID)) == 0; }

/** Plain reference counting that reports the object's end. */
template <typename Interface>
class Counted : public Interface
{
public:
    // Virtual, so that the delete in release also runs the derived destructor. The flag is written
    // here, so it must outlive the object.
    virtual ~Counted()
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override
    {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    // Starts at 1 for whoever created the object, who must release it exactly once. The count is
    // not atomic, so these fakes belong to a single thread.
    uint32 references = 1;
    bool* destroyed = nullptr;
};

/** A host's component handler. Like a host whose restartComponent takes the lock its own state
    loading holds (and would wait there for ever), it records a restart made while it is loading
    a state as re-entered. */
class FakeHost final : public Counted<Vst::IComponentHandler>,
                       public Vst::IComponentHandler2,
                       public Vst::IComponentHandlerBusActivation
{
public:
    // Passing false gives a host that refuses queries for IComponentHandler2.
    explicit FakeHost (bool offersHandler2In = true) : offersHandler2 (offersHandler2In) {}

    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** object) override
    {
        // Each base has its own address inside the object, so the pointer is cast to the exact
        // interface before it becomes a void pointer. FUnknown shares the IComponentHandler
        // branch, which gives the object one fixed identity.
        void* found = nullptr;
        if (sameId (interfaceId, FUnknown_iid) || sameId (interfaceId, Vst::IComponentHandler_iid))
            found = static_cast<Vst::IComponentHandler*> (this);
        else if (sameId (interfaceId, Vst::IComponentHandler2_iid) && offersHandler2)
            found = static_cast<Vst::IComponentHandler2*> (this);
        else if (sameId (interfaceId, Vst::IComponentHandlerBusActivation_iid))
            found = static_cast<Vst::IComponentHandlerBusActivation*> (this);
        *object = found;
        // A refused query has already set the result to null and adds no reference; a granted one
        // adds a reference that the caller must release.
        if (found == nullptr)
            return kNoInterface;
        addRef();
        return kResultOk;
    }
    // All three interfaces declare addRef and release. These overrides send them to the single
    // count in Counted, whichever interface pointer is used.
    uint32 PLUGIN_API addRef() override { return Counted::addRef(); }
    uint32 PLUGIN_API release() override { return Counted::release(); }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return record ("begin"); }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return record ("perform"); }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return record ("end"); }
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        // Restarts are kept apart from the other calls because the tests check their flags, and a
        // re-entered one is only counted, so it can't pass for a delivered one.
        if (loadingState)
            ++reentered;
        else
            restarts.push_back (flags);
        return kResultOk;
    }
    tresult PLUGIN_API setDirty (TBool) override { return record ("dirty"); }
    tresult PLUGIN_API requestOpenEditor (FIDString) override { return record ("open editor"); }
    tresult PLUGIN_API startGroupEdit() override { return record ("start group"); }
    tresult PLUGIN_API finishGroupEdit() override { return record ("finish group"); }
    tresult PLUGIN_API requestBusActivation (Vst::MediaType, Vst::BusDirection, int32, TBool) override { return kResultOk; }

    /** Loads a state into `controller` the way such a host does: its lock held throughout. */
    tresult load (Vst::IEditController& controller, tresult (PLUGIN_API Vst::IEditController::*call) (IBStream*))
    {
        // The flag is up for exactly as long as the controller's call lasts, so a restart made
        // synchronously from within lands in reentered. The stream is null, which the fake
        // framework ignores.
        loadingState = true;
        const auto result = (controller.*call) (nullptr);
        loadingState = false;
        return result;
    }

    // Fixed for the object's life, so the answer to a query can't change while someone holds the
    // handler.
    const bool offersHandler2;
    bool loadingState = false;
    int reentered = 0;
    std::vector<int32> restarts;
    std::vector<std::string> calls;

private:
    tresult record (const char* call)
    {
        calls.emplace_back (call);
        return kResultOk;
    }
};

/** The framework's edit controller as far as the handler goes: it keeps the handler it is given
    (and that handler's IComponentHandler2, as the framework does), and inside the host's state
    calls it runs `duringState`, where the framework reports changed values. */
class FakeFramework final : public Counted<Vst::IEditController>, public Vst::IEditController2
{
public:
    // Gives back the handler references when terminate was not called, as otherwise the reference
    // counts of the handler would stay too high. It runs before the base destructor sets the
    // destroyed flag.
    ~FakeFramework() override { setComponentHandler (nullptr); }

    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** object) override
    {
        void* found = nullptr;
        // IEditController2 is a separate base with its own pointer, which lets a test tell that a
        // query was answered by this object and not by the wrapper.
        if (sameId (interfaceId, FUnknown_iid) || sameId (interfaceId, IPluginBase_iid) || sameId (interfaceId, Vst::IEditController_iid))
            found = static_cast<Vst::IEditController*> (this);
        else if (sameId (interfaceId, Vst::IEditController2_iid))
            found = static_cast<Vst::IEditController2*> (this);
        *object = found;
        if (found == nullptr)
            return kNoInterface;
        addRef();
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return Counted::addRef(); }
    uint32 PLUGIN_API release() override { return Counted::release(); }

    tresult PLUGIN_API initialize (FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override
    {
        setComponentHandler (nullptr);
        return kResultOk;
    }
    tresult PLUGIN_API setComponentState (IBStream*) override { return runDuringState(); }
    tresult PLUGIN_API setState (IBStream*) override { return runDuringState(); }
    tresult PLUGIN_API getState (IBStream*) override { return kResultOk; }
    // The fixed count, the doubling and halving, and the constant 0.25 below are recognisable
    // answers, so a test can see that a call got through to this object.
    int32 PLUGIN_API getParameterCount() override { return 38; }
    tresult PLUGIN_API getParameterInfo (int32, Vst::ParameterInfo&) override { return kResultOk; }
    tresult PLUGIN_API getParamStringByValue (Vst::ParamID, Vst::ParamValue, Vst::String128) override { return kResultOk; }
    tresult PLUGIN_API getParamValueByString (Vst::ParamID, Vst::TChar*, Vst::ParamValue&) override { return kResultOk; }
    Vst::ParamValue PLUGIN_API normalizedParamToPlain (Vst::ParamID, Vst::ParamValue value) override { return value * 2; }
    Vst::ParamValue PLUGIN_API plainParamToNormalized (Vst::ParamID, Vst::ParamValue value) override { return value / 2; }
    Vst::ParamValue PLUGIN_API getParamNormalized (Vst::ParamID) override { return 0.25; }
    tresult PLUGIN_API setParamNormalized (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API setComponentHandler (Vst::IComponentHandler* newHandler) override
    {
        // The old references go before the new ones are taken, so the caller must hold newHandler
        // throughout the call, above all when it is the same object as before.
        if (handler2 != nullptr)
            handler2->release();
        handler2 = nullptr;
        if (handler != nullptr)
            handler->release();
        handler = newHandler;
        if (handler != nullptr)
        {
            handler->addRef();
            // A successful query already counts a reference, so handler2 needs no addRef of its
            // own. A handler that offers both interfaces is thus held twice, and both references
            // are released on the next change of handler.
            void* second = nullptr;
            if (handler->queryInterface (Vst::IComponentHandler2_iid, &second) == kResultOk)
                handler2 = static_cast<Vst::IComponentHandler2*> (second);
        }
        return kResultTrue;
    }
    IPlugView* PLUGIN_API createView (FIDString) override { return nullptr; }

    tresult PLUGIN_API setKnobMode (Vst::KnobMode) override { return kResultOk; }
    tresult PLUGIN_API openHelp (TBool) override { return kResultFalse; }
    tresult PLUGIN_API openAboutBox (TBool) override { return kResultFalse; }

    // By default a state call reports one change of values. Tests replace this function to choose
    // which calls come from inside a state call.
    std::function<void (Vst::IComponentHandler&)> duringState = [] (Vst::IComponentHandler& h) {
        h.restartComponent (Vst::kParamValuesChanged);
    };
    Vst::IComponentHandler* handler = nullptr;
    Vst::IComponentHandler2* handler2 = nullptr;

private:
    tresult runDuringState()
    {
        // Without a handler there is nobody to report to, and the state call still succeeds.
        if (handler != nullptr)
            duringState (*handler);
        return kResultOk;
    }
};

/** The message thread's queue: jobs run when the test says so. */
struct MessageQueue
{
    // The returned function keeps a pointer to this queue, so the queue must outlive everything
    // that holds it. It returns false when the queue refuses a job, which is then neither stored
    // nor run.
    zestbox_vst3::PostToMessageThread poster()
    {
        return [this] (std::function<void()> job) {
            if (! accepting)
                return false;
            jobs.push_back (std::move (job));
            return true;
        };
    }
    void run()
    {
        // The jobs are moved out before any of them runs. A job posted meanwhile therefore waits
        // for the next run, and a nested run can't execute the same job twice. The clear brings
        // the moved-from vector to a known empty state.
        auto now = std::move (jobs);
        jobs.clear();
        for (auto& job : now)
            job();
    }
    std::vector<std::function<void()>> jobs;
    bool accepting = true;
};

using StateCall = tresult (PLUGIN_API Vst::IEditController::*) (IBStream*);
// The two calls that count as loading a state, with names for the failure trace.
const std::pair<const char*, StateCall> stateCalls[] = {
    { "setComponentState", &Vst::IEditController::setComponentState },
    { "setState", &Vst::IEditController::setState },
};

// Sets up a wrapper around a fake framework controller, with a host whose handler each test
// installs itself. The destructor checks for every test that no reference has leaked.
class DeferringControllerTest : public ::testing::Test
{
protected:
    DeferringControllerTest()
    {
        // The framework starts with one reference, which owned hands over to the wrapper without
        // adding another; the addRef before it makes two. The test can therefore still use the
        // pointer after the wrapper has gone.
        framework->destroyed = &frameworkDestroyed;
        framework->addRef(); // the test's own, to look inside
        controller = new DeferringEditController (owned (static_cast<Vst::IEditController*> (framework)), queue.poster());
    }

    ~DeferringControllerTest() override
    {
        // Null when the test has already released the wrapper.
        if (controller != nullptr)
            controller->release();
        // Jobs still queued are run and destroyed before the counts are checked, so that whatever
        // they hold has been let go by then.
        queue.run();
        // This drops the test's own reference, so the object ends here only if the wrapper has
        // released the one it was given.
        framework->release();
        EXPECT_TRUE (frameworkDestroyed) << "the wrapper gives its framework controller back";
        EXPECT_EQ (host->references, 1u) << "every reference to the host's handler is given back";
        host->release();
    }

    FakeHost* host = new FakeHost;
    FakeFramework* framework = new FakeFramework;
    bool frameworkDestroyed = false;
    MessageQueue queue;
    DeferringEditController* controller = nullptr;
};
} // namespace

TEST_F (DeferringControllerTest, RestartsInsideAStateCallReachTheHostOnceAfterIt)
{
    // Two restarts with an edit in between show three things at once: the flags are joined, the
    // restarts wait, and the edit does not wait with them.
    framework->duringState = [] (Vst::IComponentHandler& handler) {
        handler.restartComponent (Vst::kParamValuesChanged);
        handler.performEdit (3, 0.5);
        handler.restartComponent (Vst::kLatencyChanged);
    };
    ASSERT_EQ (controller->setComponentHandler (host), kResultTrue);
    for (const auto& [name, call] : stateCalls)
    {
        SCOPED_TRACE (name);
        // Both rounds use the same host, so the records of the first must not count in the second.
        host->restarts.clear();
        host->calls.clear();
        EXPECT_EQ (host->load (*controller, call), kResultOk);
        EXPECT_EQ (host->reentered, 0);
        EXPECT_TRUE (host->restarts.empty());
        EXPECT_EQ (host->calls, std::vector<std::string> { "perform" }) << "edits pass straight on";
        // Two restarts within one state call share a single job.
        ASSERT_EQ (queue.jobs.size(), 1u);

        queue.run();
        // The flags are combined with a bitwise or: 4 for the values and 8 for the latency arrive
        // as one call with 12.
        EXPECT_EQ (host->restarts, std::vector<int32> { Vst::kParamValuesChanged | Vst::kLatencyChanged });
        // A second run finds nothing left, so the delivery neither repeats nor posts itself again.
        queue.run();
        EXPECT_EQ (host->restarts.size(), 1u);
    }
}

TEST_F (DeferringControllerTest, CallsOutsideStateCallsPassStraightOn)
{
    ASSERT_EQ (controller->setComponentHandler (host), kResultTrue);
    // This is the handler the wrapper gave to the framework, so calls on it take the path that the
    // framework's own calls would.
    auto& handler = *framework->handler;
    handler.restartComponent (Vst::kParamTitlesChanged);
    handler.beginEdit (1);
    handler.performEdit (1, 0.25);
    handler.endEdit (1);
    // An assertion, not an expectation, because the next lines dereference the pointer.
    ASSERT_NE (framework->handler2, nullptr);
    framework->handler2->setDirty (true);
    framework->handler2->requestOpenEditor ("editor");
    framework->handler2->startGroupEdit();
    framework->handler2->finishGroupEdit();

    EXPECT_EQ (host->restarts, std::vector<int32> { Vst::kParamTitlesChanged });
    EXPECT_EQ (host->calls, (std::vector<std::string> { "begin", "perform", "end", "dirty", "open editor", "start group",
                                                        "finish group" }));
    // The restart above came outside a state call, so it reached the host directly and left no job
    // behind.
    EXPECT_TRUE (queue.jobs.empty());

    // The rest of the controller is the framework's.
    EXPECT_EQ (controller->getParameterCount(), 38);
    // The fake doubles and halves: 0.25 becomes 0.5 and 0.5 becomes 0.25. These values are exact
    // in binary, so comparing for equality is sound.
    EXPECT_EQ (controller->normalizedParamToPlain (0, 0.25), 0.5);
    EXPECT_EQ (controller->plainParamToNormalized (0, 0.5), 0.25);
    EXPECT_EQ (controller->getParamNormalized (0), 0.25);
}

TEST_F (DeferringControllerTest, AStateLoadedAgainBeforeTheDeliveryGetsOneRestartAfterTheSecond)
{
    ASSERT_EQ (controller->setComponentHandler (host), kResultTrue);
    host->load (*controller, &Vst::IEditController::setComponentState);
    ASSERT_EQ (queue.jobs.size(), 1u);

    // The message thread runs the first delivery while the host loads again.
    framework->duringState = [this] (Vst::IComponentHandler& handler) {
        // This runs the first delivery while the host is loading again. Passing the restart on at
        // this moment would count as re-entered, so it has to be held back; the restart that
        // follows then joins it.
        queue.run();
        handler.restartComponent (Vst::kParamValuesChanged);
    };
    host->load (*controller, &Vst::IEditController::setComponentState);
    EXPECT_EQ (host->reentered, 0);
    EXPECT_TRUE (host->restarts.empty());

    // The restart held back from the first load and the one from the second carry the same flag
    // and must arrive as a single call.
    queue.run();
    EXPECT_EQ (host->restarts, std::vector<int32> { Vst::kParamValuesChanged });
    EXPECT_TRUE (queue.jobs.empty());
}

TEST_F (DeferringControllerTest, NothingReachesAHostThatHasLetGo)
{
    // A second host, to show that a pending restart is not handed on to a handler installed later.
    auto* other = new FakeHost;
    // Each entry is one way for the host to let go while a delivery is pending. The released case
    // has to stay last, since it leaves no controller for another round.
    const std::pair<const char*, std::function<void()>> lettingGo[] = {
        { "terminate", [this] { controller->terminate(); } },
        { "no handler", [this] { controller->setComponentHandler (nullptr); } },
        { "another handler", [this, other] { controller->setComponentHandler (other); } },
        { "released", [this] {
             controller->release();
             controller = nullptr;
         } },
    };
    for (const auto& [name, letGo] : lettingGo)
    {
        SCOPED_TRACE (name);
        ASSERT_NE (controller, nullptr);
        // Installs the host again each round, which also replaces whatever handler the previous
        // round left behind.
        ASSERT_EQ (controller->setComponentHandler (host), kResultTrue);
        host->load (*controller, &Vst::IEditController::setComponentState);
        // Makes sure a delivery really is waiting; otherwise the empty lists below would prove
        // nothing.
        ASSERT_EQ (queue.jobs.size(), 1u);
        letGo();
        queue.run();
        EXPECT_TRUE (host->restarts.empty());
        EXPECT_TRUE (other->restarts.empty());
        // This holds even after the wrapper's release, when the framework controller lives on
        // through the test's reference: nothing may keep the host's handler alive by then.
        EXPECT_EQ (host->references, 1u);
    }
    other->release();
}

TEST_F (DeferringControllerTest, ARestartTheMessageThreadCannotTakeIsDropped)
{
    ASSERT_EQ (controller->setComponentHandler (host), kResultTrue);
    queue.accepting = false;
    // The refused restart has a different flag from the later one. Had its 8 been kept, the
    // delivery at the end would show 12 instead of 4.
    framework->duringState = [] (Vst::IComponentHandler& handler) { handler.restartComponent (Vst::kLatencyChanged); };
    host->load (*controller, &Vst::IEditController::setComponentState);
    EXPECT_TRUE (queue.jobs.empty());

    // The same wrapper must be able to post again after a refusal, so a failed post must not leave
    // it believing that a job is under way.
    queue.accepting = true;
    framework->duringState = [] (Vst::IComponentHandler& handler) { handler.restartComponent (Vst::kParamValuesChanged); };
    host->load (*controller, &Vst::IEditController::setComponentState);
    queue.run();
    EXPECT_EQ (host->restarts, std::vector<int32> { Vst::kParamValuesChanged }) << "nothing stale from the dropped one";
}

TEST_F (DeferringControllerTest, InterfacesAreTheWrappersOrPassedToTheirOwners)
{
    // Returns the pointer an object gives for an interface, or null if it refuses. The reference
    // is released at once, so the result is borrowed and stays valid only while something else
    // holds its object.
    const auto answer = [] (FUnknown& object, const TUID interfaceId) -> FUnknown* {
        void* found = nullptr;
        if (object.queryInterface (interfaceId, &found) != kResultOk)
            return nullptr;
        auto* unknown = static_cast<FUnknown*> (found);
        unknown->release();
        return unknown;
    };

    // The controller answers for IEditController and its bases, the framework for the rest.
    for (const auto* interfaceId : { FUnknown_iid, IPluginBase_iid, Vst::IEditController_iid })
        EXPECT_EQ (answer (*controller, interfaceId), static_cast<Vst::IEditController*> (controller));
    // The answer is the framework's own pointer, so calls through this interface do not pass the
    // wrapper.
    EXPECT_EQ (answer (*controller, Vst::IEditController2_iid), static_cast<Vst::IEditController2*> (framework));
    // Neither the wrapper nor the fake framework has this interface, so the query fails.
    EXPECT_EQ (answer (*controller, Vst::IMidiMapping_iid), nullptr);

    // The handler offers IComponentHandler2 where the host does, and passes other queries on.
    ASSERT_EQ (controller->setComponentHandler (host), kResultTrue);
    auto& handler = *framework->handler;
    // The framework never sees the host's handler itself, which is what lets the wrapper hold
    // restarts back.
    EXPECT_NE (&handler, static_cast<Vst::IComponentHandler*> (host));
    EXPECT_NE (answer (handler, Vst::IComponentHandler2_iid), nullptr);
    // The host's own pointer comes back, so bus activation requests go to the host directly.
    EXPECT_EQ (answer (handler, Vst::IComponentHandlerBusActivation_iid),
               static_cast<Vst::IComponentHandlerBusActivation*> (host));
    EXPECT_EQ (answer (handler, Vst::IEditController_iid), nullptr);

    // The wrapper may not claim IComponentHandler2 when the host lacks it; the framework then
    // keeps a null handler2 and knows not to use it.
    auto* plainHost = new FakeHost (false);
    ASSERT_EQ (controller->setComponentHandler (plainHost), kResultTrue);
    EXPECT_EQ (answer (*framework->handler, Vst::IComponentHandler2_iid), nullptr);
    EXPECT_EQ (framework->handler2, nullptr);
    // Has the wrapper give back its references, so that the count below is down to the test's own.
    controller->setComponentHandler (nullptr);
    EXPECT_EQ (plainHost->references, 1u);
    plainHost->release();
}

namespace
{
/** A framework's factory with a component class and a controller class, without
    IPluginFactory3. */
class FakeFactory final : public Counted<IPluginFactory2>
{
public:
    // Arbitrary but distinct identifiers, which createInstance uses to tell the two classes apart.
    static constexpr TUID componentId = INLINE_UID (1, 2, 3, 4);
    static constexpr TUID controllerId = INLINE_UID (5, 6, 7, 8);

    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** object) override
    {
        *object = nullptr;
        // A query for IPluginFactory3 ends here, so a wrapper that claimed it would have nothing
        // to forward its calls to.
        if (! (sameId (interfaceId, FUnknown_iid) || sameId (interfaceId, IPluginFactory_iid) || sameId (interfaceId, IPluginFactory2_iid)))
            return kNoInterface;
        addRef();
        *object = static_cast<IPluginFactory2*> (this);
        return kResultOk;
    }
    tresult PLUGIN_API getFactoryInfo (PFactoryInfo*) override { return kResultOk; }
    int32 PLUGIN_API countClasses() override { return 2; }
    // Index 0 is the component and any other index the controller. They share a name and differ in
    // identifier and category.
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override
    {
        *info = index == 0 ? PClassInfo (componentId, PClassInfo::kManyInstances, kVstAudioEffectClass, "Zestbox")
                           : PClassInfo (controllerId, PClassInfo::kManyInstances, kVstComponentControllerClass, "Zestbox");
        return kResultOk;
    }
    tresult PLUGIN_API getClassInfo2 (int32, PClassInfo2*) override { return kResultOk; }
    tresult PLUGIN_API createInstance (FIDString classId, FIDString interfaceId, void** object) override
    {
        // The new object starts with one reference, the query adds the caller's and the release
        // drops the first, leaving one. If the query fails, that same release destroys the object,
        // so no path leaks it.
        FUnknown* made = nullptr;
        if (sameId (classId, componentId))
            made = static_cast<Vst::IEditController*> (madeComponent = new FakeFramework); // any object serves
        else if (sameId (classId, controllerId))
            made = static_cast<Vst::IEditController*> (madeController = new FakeFramework);
        if (made == nullptr)
            return kInvalidArgument;
        const auto result = made->queryInterface (interfaceId, object);
        made->release();
        return result;
    }

    // Borrowed pointers to the objects made last, for comparing addresses; they are valid only
    // while someone else holds those objects.
    FakeFramework* madeComponent = nullptr;
    FakeFramework* madeController = nullptr;
};
} // namespace

TEST (ControllerWrappingFactoryTest, WrapsTheControllersAndPassesEverythingElseOn)
{
    auto* fake = new FakeFactory;
    fake->addRef(); // the test's own
    MessageQueue queue;
    // The factory takes over the first reference to the fake, and the extra one above keeps the
    // fake alive until the last check.
    auto* factory = new zestbox_vst3::ControllerWrappingFactory (owned (static_cast<IPluginFactory*> (fake)), queue.poster());

    void* found = nullptr;
    EXPECT_EQ (factory->queryInterface (IPluginFactory2_iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<IPluginFactory2*> (factory));
    // Returns the reference that the successful query added; without this the count at the end
    // would not reach 0.
    factory->release();
    EXPECT_EQ (factory->queryInterface (IPluginFactory3_iid, &found), kNoInterface) << "the framework's factory has none";
    EXPECT_EQ (factory->countClasses(), 2);

    void* component = nullptr;
    ASSERT_EQ (factory->createInstance (FakeFactory::componentId, FUnknown_iid, &component), kResultOk);
    EXPECT_EQ (component, static_cast<Vst::IEditController*> (fake->madeComponent)) << "the component is the framework's own";
    static_cast<FUnknown*> (component)->release();

    void* made = nullptr;
    ASSERT_EQ (factory->createInstance (FakeFactory::controllerId, Vst::IEditController_iid, &made), kResultOk);
    auto* controller = static_cast<Vst::IEditController*> (made);
    // A different address shows that the caller got a wrapper and not the framework's controller.
    EXPECT_NE (controller, static_cast<Vst::IEditController*> (fake->madeController));

    // One complete round through a controller made by the factory shows that the queue's posting
    // function has reached it.
    auto* host = new FakeHost;
    controller->setComponentHandler (host);
    host->load (*controller, &Vst::IEditController::setComponentState);
    EXPECT_EQ (host->reentered, 0);
    queue.run();
    EXPECT_EQ (host->restarts, std::vector<int32> { Vst::kParamValuesChanged });

    controller->terminate();
    controller->release();
    EXPECT_EQ (host->references, 1u);
    host->release();
    // The count of 0 shows that the controller, released above, has left no reference to the
    // factory behind.
    EXPECT_EQ (factory->release(), 0u);
    EXPECT_EQ (fake->release(), 0u) << "the wrapper gives the framework's factory back";
}
