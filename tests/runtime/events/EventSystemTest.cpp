/*
 * Drives the event system through registration, publishing, invoking and the per-frame queues,
 * with small handlers that write what they saw into a shared list. Handler types get their
 * attributes once, but serve a test only after Events().Add receives them in a type map, which
 * replaces the tables loaded before. The fixture loads a valid set; tests then publish, invoke or
 * run a frame and compare the list, a returned task or the log. Awaiting handlers stop at the
 * shared gate until it is completed, so a test decides when asynchronous work ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/TypeMap.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntitySceneFactory.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/AInvokeAsyncHandler.h"
#include "runtime/events/AInvokeHandler.h"
#include "runtime/events/EventAttribute.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/InvokeAsyncAttribute.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/events/ObjectSystemAttribute.h"
#include "runtime/objects/DeclarationAttributes.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr::EventSystemTest
{

// What the handlers saw; reset by every test.
std::vector<std::string> seen;
// A task the awaiting handlers wait on, completed by the test; unpooled, so it keeps its state
// after its awaiters read it.
VyrTask gate;

struct Ping
{
    int Value = 0;
};

// Has no handler of either kind, so it reaches the paths where nothing is found for an argument
// type.
struct Unhandled
{
};

struct Ask
{
    int Value = 0;
};

// Registered for SceneType::None, which makes it run for scenes of other types as well.
class PingEverywhere : public AEvent<Ping>
{
protected:
    VyrTask Run(Scene* scene, Ping a) override
    {
        seen.push_back("everywhere " + scene->Name() + " " + std::to_string(a.Value));
        co_return;
    }
};

class PingInBattle : public AEvent<Ping>
{
protected:
    VyrTask Run(Scene* scene, Ping /*a*/) override
    {
        seen.push_back("battle " + scene->Name());
        co_return;
    }
};

/// Registered for two scene types: one object serves both.
class PingInMapOrStory : public AEvent<Ping>
{
protected:
    VyrTask Run(Scene* /*scene*/, Ping /*a*/) override
    {
        // The object's address goes into the line, so equal lines from two publishes mean that the
        // same object handled both.
        seen.push_back("map or story " + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        co_return;
    }
};

class PingAwaiting : public AEvent<Ping>
{
protected:
    VyrTask Run(Scene* /*scene*/, Ping /*a*/) override
    {
        seen.emplace_back("awaiting started");
        // The lines on both sides of this await show whether a publish returned before or after
        // the handler finished.
        co_await gate;
        seen.emplace_back("awaiting finished");
    }
};

class PingThrowing : public AEvent<Ping>
{
protected:
    // Not a coroutine, as it has no co_await or co_return: the exception leaves the call itself
    // instead of being stored in a returned task.
    VyrTask Run(Scene* /*scene*/, Ping /*a*/) override { throw Exception("handler failed"); }
};

/// An event handler that is not an AEvent<Ping> although it says Ping.
class PingImpostor : public Object, public IEvent
{
public:
    // Claiming Ping files this object among the Ping handlers, so Add accepts it and the mismatch
    // only shows when a Ping is published.
    [[nodiscard]] std::type_index Type() const override { return typeid(Ping); }
};

// Leaves Run without an implementation, so no object of it can be made. It tests that such a type
// is skipped rather than refused.
class AbstractPing : public AEvent<Ping>
{
};

// Carries an EventAttribute without being an IEvent, which makes Add throw.
class NotAnEvent : public Object
{
};

// Shares its argument and result types with AskTwo, so only the key tells them apart: Ask{10}
// gives 11 through key 1 and 12 through key 2.
class AskOne : public AInvokeHandler<Ask, int>
{
public:
    int Handle(Ask a) override { return a.Value + 1; }
};

class AskTwo : public AInvokeHandler<Ask, int>
{
public:
    int Handle(Ask a) override { return a.Value + 2; }
};

// Returns nothing and is registered without a key, so it answers the shortest form,
// Invoke(Ask{...}).
class AskDefault : public AInvokeHandler<Ask>
{
public:
    void Handle(Ask a) override { seen.push_back("default " + std::to_string(a.Value)); }
};

class AskLater : public AInvokeAsyncHandler<Ask, int>
{
public:
    VyrTaskT<int> Handle(Ask a) override
    {
        co_await gate;
        co_return a.Value * 10;
    }
};

class AskFailing : public AInvokeAsyncHandler<Ask>
{
public:
    VyrTask Handle(Ask /*a*/) override
    {
        co_await gate;
        // Thrown after the await, inside a coroutine, so the failure ends up in the task and
        // reaches whoever reads its result.
        throw Exception("async handler failed");
    }
};

// Uses key 1 like AskOne. Both in one Add are an error, which is why GoodTypes leaves this one
// out.
class AskDuplicate : public AInvokeHandler<Ask, int>
{
public:
    int Handle(Ask /*a*/) override { return 0; }
};

// Marked as an invoke handler without deriving from a handler base, to make Add fail.
class NotACallback : public Object
{
};

class Marked : public Object
{
};

class Unit : public Entity
{
};

class UnitUpdate : public UpdateSystem<Unit>
{
protected:
    void Update(Unit* /*self*/) override { seen.emplace_back("update"); }
};

/// An update system that loads other tables while it runs, as a hot update may.
class UnitReloadingUpdate : public UpdateSystem<Unit>
{
public:
    // Static because the test never holds the system object that gets created; it can only place
    // its hook through the class.
    static inline std::function<void()> Reload;

protected:
    void Update(Unit* /*self*/) override
    {
        seen.emplace_back("reloading update");
        if (Reload)
        {
            // The hook is moved out and cleared before it runs, so it fires once, and the callable
            // stays alive in the temporary while the tables are being replaced.
            std::exchange(Reload, {})();
        }
    }
};

class UnitLateUpdate : public LateUpdateSystem<Unit>
{
protected:
    void LateUpdate(Unit* /*self*/) override { seen.emplace_back("late update"); }
};

}  // namespace Vyr::EventSystemTest

VYR_DEFINE_ASSEMBLY("Vyr.EventSystemTest")

namespace Test = Vyr::EventSystemTest;
using Vyr::EventAttribute;
using Vyr::InvokeAsyncAttribute;
using Vyr::InvokeAttribute;
using Vyr::ObjectSystemAttribute;
using Vyr::SceneType;

// The registrations below only attach attributes. A fresh world knows none of these types until a
// test passes them to Add.
VYR_REGISTER_TYPE(Test::PingEverywhere, "Vyr.EventSystemTest.PingEverywhere")
{
    type.Attribute<EventAttribute>(SceneType::None);
}
VYR_REGISTER_TYPE(Test::PingInBattle, "Vyr.EventSystemTest.PingInBattle")
{
    type.Attribute<EventAttribute>(SceneType::Battle);
}
VYR_REGISTER_TYPE(Test::PingInMapOrStory, "Vyr.EventSystemTest.PingInMapOrStory")
{
    // Two attributes on one type must lead to two table entries that share one handler object.
    type.Attribute<EventAttribute>(SceneType::Map);
    type.Attribute<EventAttribute>(SceneType::Story);
}
VYR_REGISTER_TYPE(Test::PingAwaiting, "Vyr.EventSystemTest.PingAwaiting")
{
    type.Attribute<EventAttribute>(SceneType::Client);
}
VYR_REGISTER_TYPE(Test::PingThrowing, "Vyr.EventSystemTest.PingThrowing")
{
    // Shares SceneType::Gate with PingImpostor, so a single publish meets both a throwing and a
    // misplaced handler.
    type.Attribute<EventAttribute>(SceneType::Gate);
}
VYR_REGISTER_TYPE(Test::PingImpostor, "Vyr.EventSystemTest.PingImpostor")
{
    type.Attribute<EventAttribute>(SceneType::Gate);
}
VYR_REGISTER_TYPE(Test::AbstractPing, "Vyr.EventSystemTest.AbstractPing")
{
    type.Attribute<EventAttribute>(SceneType::None);
}
VYR_REGISTER_TYPE(Test::NotAnEvent, "Vyr.EventSystemTest.NotAnEvent")
{
    type.Attribute<EventAttribute>(SceneType::None);
}
VYR_REGISTER_TYPE(Test::AskOne, "Vyr.EventSystemTest.AskOne")
{
    type.Attribute<InvokeAttribute>(1);
}
VYR_REGISTER_TYPE(Test::AskTwo, "Vyr.EventSystemTest.AskTwo")
{
    type.Attribute<InvokeAttribute>(2);
}
VYR_REGISTER_TYPE(Test::AskDefault, "Vyr.EventSystemTest.AskDefault")
{
    type.Attribute<InvokeAttribute>();
}
VYR_REGISTER_TYPE(Test::AskLater, "Vyr.EventSystemTest.AskLater")
{
    // The async attribute puts this handler under key 3 of Ask, next to the synchronous keys 1 and
    // 2. A synchronous Invoke with key 3 therefore finds it and must reject it.
    type.Attribute<InvokeAsyncAttribute>(3);
}
VYR_REGISTER_TYPE(Test::AskFailing, "Vyr.EventSystemTest.AskFailing")
{
    type.Attribute<InvokeAsyncAttribute>(4);
}
VYR_REGISTER_TYPE(Test::AskDuplicate, "Vyr.EventSystemTest.AskDuplicate")
{
    type.Attribute<InvokeAttribute>(1);
}
VYR_REGISTER_TYPE(Test::NotACallback, "Vyr.EventSystemTest.NotACallback")
{
    type.Attribute<InvokeAttribute>(9);
}
VYR_REGISTER_TYPE(Test::Marked, "Vyr.EventSystemTest.Marked")
{
    type.Attribute<Vyr::EnableClassAttribute>();
}
VYR_REGISTER_TYPE(Test::UnitUpdate, "Vyr.EventSystemTest.UnitUpdate")
{
    type.Attribute<ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(Test::UnitReloadingUpdate, "Vyr.EventSystemTest.UnitReloadingUpdate")
{
    type.Attribute<ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(Test::UnitLateUpdate, "Vyr.EventSystemTest.UnitLateUpdate")
{
    type.Attribute<ObjectSystemAttribute>();
}

namespace Vyr
{
namespace
{

using namespace EventSystemTest;

// Builds a type map from the listed types through a fold over the comma operator, which calls Set
// once per type from left to right.
template <typename... T>
TypeMap TypesOf()
{
    TypeMap types;
    (types.Set(TypeOf<T>()), ...);
    return types;
}

/// The handlers that make a valid registration (no failing, duplicate or misplaced ones).
TypeMap GoodTypes()
{
    return TypesOf<PingEverywhere, PingInBattle, PingInMapOrStory, PingAwaiting, PingThrowing, PingImpostor,
                   AbstractPing, AskOne, AskTwo, AskDefault, AskLater, AskFailing, Marked, UnitUpdate,
                   UnitLateUpdate>();
}

std::string MessageOf(const std::exception_ptr& exception)
{
    return ExceptionMessage(exception);
}

// Fails if the call returns normally or if the message differs in any character. Only Exception
// and classes derived from it are caught; another kind of exception escapes to the test framework.
template <typename Call>
void ExpectFailure(const Call& call, const std::string& message)
{
    try
    {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), message);
    }
}

class EventSystemTest : public ::testing::Test
{
public:
    // The world member is constructed before this body runs, so Events() is usable here. The list
    // and the gate are globals that outlive a test and must be renewed before handlers are used.
    EventSystemTest()
    {
        seen.clear();
        gate = VyrTask::Create(false);
        Events().Add(GoodTypes());
    }
    EventSystemTest(const EventSystemTest&) = delete;
    EventSystemTest& operator=(const EventSystemTest&) = delete;
    EventSystemTest(EventSystemTest&&) = delete;
    EventSystemTest& operator=(EventSystemTest&&) = delete;
    ~EventSystemTest() override
    {
        // Completing an open gate lets handlers that are still suspended run to their end. This
        // happens before the world member is destroyed, so they resume while it still exists. The
        // check skips a gate that the test has already completed.
        if (!gate.IsCompleted())
        {
            gate.SetResult();
        }
        gate = VyrTask();
    }

protected:
    static EventSystem& Events() { return Testing::RuntimeWorld::Events(); }

    // The id is always 1 under the top scene, and a second child with the same id would be
    // refused. Tests that need two scenes create the other one with id 2.
    static Scene* NewScene(SceneType sceneType, std::string name)
    {
        return EntitySceneFactory::CreateScene(1, sceneType, std::move(name),
                                               &Testing::RuntimeWorld::TopScene());
    }

    Testing::RuntimeWorld world;
};

// ---- registration ----

TEST_F(EventSystemTest, AnAbstractTypeIsKnownButNotIndexed)
{
    // The full type table and the attribute index are separate: the abstract type is found by
    // name, yet is missing from the set that handlers are taken from.
    EXPECT_NE(Events().GetTypes().Find("Vyr.EventSystemTest.AbstractPing"), nullptr);
    EXPECT_FALSE(Events().GetTypes<EventAttribute>().Contains(&TypeOf<AbstractPing>()));
    EXPECT_TRUE(Events().GetTypes<EventAttribute>().Contains(&TypeOf<PingEverywhere>()));
    EXPECT_EQ(&Events().GetType("Vyr.EventSystemTest.AskOne"), &TypeOf<AskOne>());
    EXPECT_THROW(static_cast<void>(Events().GetType("Vyr.EventSystemTest.Nobody")), KeyNotFoundException);
}

TEST_F(EventSystemTest, EveryBaseAttributeIsIndexedAndAnUnusedOneGivesAnEmptySet)
{
    EXPECT_TRUE(Events().GetTypes<EnableClassAttribute>().Contains(&TypeOf<Marked>()));
    EXPECT_TRUE(Events().GetTypes<InvokeAsyncAttribute>().Contains(&TypeOf<AskLater>()));
    // None of the types loaded here carries this attribute, and asking for it gives an empty set
    // instead of an exception.
    EXPECT_TRUE(Events().GetTypes<UniqueIdAttribute>().Empty());
}

TEST_F(EventSystemTest, OneHandlerWithTwoSceneTypesIsOneObjectRegisteredTwice)
{
    Scene* map = NewScene(SceneType::Map, "m");
    Events().Publish(map, Ping{});
    Scene* story =
        EntitySceneFactory::CreateScene(2, SceneType::Story, "s", &Testing::RuntimeWorld::TopScene());
    Events().Publish(story, Ping{});

    std::vector<std::string> fromBoth;
    // PingEverywhere also writes a line per publish, so the lines of the handler under test are
    // picked out first.
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(fromBoth),
                 [](const std::string& line) { return line.starts_with("map or story"); });
    ASSERT_EQ(fromBoth.size(), 2U);
    EXPECT_EQ(fromBoth[0], fromBoth[1]);
}

TEST_F(EventSystemTest, AnEntityTypeWithUpdateAndLateUpdateSystemsJoinsBothQueues)
{
    static_cast<void>(Testing::RuntimeWorld::TopScene().AddChild<Unit>());
    // One entity is counted once in each queue it has a system for. No load system is loaded, so
    // that queue stays empty.
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 1U);
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::LateUpdate), 1U);
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Load), 0U);
    Testing::RuntimeWorld::Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"update", "late update"}));
}

TEST_F(EventSystemTest, AnEntityRegisteredBeforeItsTypeGotSystemsIsNotQueued)
{
    // The fixture has already loaded the unit systems; this Add removes them, so the unit is
    // created while its type has none. Queues are joined at that moment, and loading the systems
    // afterwards does not catch up.
    Events().Add(TypesOf<AskOne>());
    static_cast<void>(Testing::RuntimeWorld::TopScene().AddChild<Unit>());
    Events().Add(GoodTypes());
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 0U);
    Testing::RuntimeWorld::Frame();
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventSystemTest, AReloadWithFewerTypesDropsTheMissingOnesAndKeepsTheQueues)
{
    static_cast<void>(Testing::RuntimeWorld::TopScene().AddChild<Unit>());
    // Only AskOne and the late update system remain; the update system, the event handlers and
    // AskDefault are gone.
    Events().Add(TypesOf<AskOne, UnitLateUpdate>());

    // Add does not touch the queues, so the unit's id waits in the update queue although no system
    // serves it any more. The next frame drops it.
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 1U);
    EXPECT_EQ((Events().Invoke<Ask, int>(1, Ask{1})), 2);
    EXPECT_THROW(Events().Invoke<Ask>(Ask{}), Exception);
    Events().Publish(NewScene(SceneType::Battle, "b"), Ping{});
    EXPECT_TRUE(seen.empty());

    Testing::RuntimeWorld::Frame();
    // The update queue drops the id its type no longer serves; the late queue keeps serving it.
    EXPECT_EQ(seen, (std::vector<std::string>{"late update"}));
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 0U);
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::LateUpdate), 1U);
    EXPECT_FALSE(Events().GetTypes<EventAttribute>().Contains(&TypeOf<PingEverywhere>()));
}

TEST_F(EventSystemTest, TablesLoadedDuringADrainServeTheEntitiesItHasNotReachedYet)
{
    // Replaces the fixture's tables, so the reloading system is the only one that serves a Unit.
    Events().Add(TypesOf<UnitReloadingUpdate>());
    static_cast<void>(Testing::RuntimeWorld::TopScene().AddChild<Unit>());
    static_cast<void>(Testing::RuntimeWorld::TopScene().AddChild<Unit>());
    // Runs inside the first unit's update and swaps UnitUpdate in for the system that is running
    // at that moment.
    UnitReloadingUpdate::Reload = [] { Events().Add(TypesOf<UnitUpdate>()); };

    Testing::RuntimeWorld::Frame();
    // The first unit gets the old system and the second, reached after the swap, the new one. In
    // the next frame both get the new one, which makes four lines in total.
    EXPECT_EQ(seen, (std::vector<std::string>{"reloading update", "update"}));
    Testing::RuntimeWorld::Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"reloading update", "update", "update", "update"}));
}

// One refused type set with the exact message expected; the name labels the case in the test
// output.
struct FailedAdd
{
    const char* name;
    TypeMap types;
    std::string message;
};

TEST_F(EventSystemTest, AFailedAddLeavesThePreviousTablesWorking)
{
    const std::vector<FailedAdd> cases = {
        {"not an event", TypesOf<PingEverywhere, NotAnEvent>(), "type not is AEvent: NotAnEvent"},
        {"not a callback", TypesOf<AskOne, NotACallback>(), "type not is callback: NotACallback"},
        {"duplicate key", TypesOf<AskOne, AskDuplicate>(), "action type duplicate: Ask 1"},
    };
    for (const auto& failed : cases)
    {
        SCOPED_TRACE(failed.name);
        ExpectFailure([&failed] { Events().Add(failed.types); }, failed.message);
        // AskTwo and Marked are in none of the refused sets, so finding them proves that the
        // fixture's tables are still in use. Ask{5} through key 2 gives 5 + 2 = 7.
        EXPECT_EQ((Events().Invoke<Ask, int>(2, Ask{5})), 7);
        EXPECT_TRUE(Events().GetTypes<EnableClassAttribute>().Contains(&TypeOf<Marked>()));
    }
}

TEST_F(EventSystemTest, ADuplicateKeyCarriesTheMapErrorAsInner)
{
    try
    {
        Events().Add(TypesOf<AskOne, AskDuplicate>());
        FAIL() << "Add accepted a duplicate key";
    }
    catch (const Exception& e)
    {
        // The outer message names the argument type and the key, while the inner exception keeps
        // the error of the map that refused the second entry.
        ASSERT_TRUE(e.InnerException());
        EXPECT_EQ(MessageOf(e.InnerException()), "An item with the same key has already been added. Key: 1");
    }
}

// ---- events ----

TEST_F(EventSystemTest, PublishRunsTheHandlersOfTheSceneTypeAndOfNone)
{
    Events().Publish(NewScene(SceneType::Battle, "b"), Ping{7});
    // Comparing the whole list also fixes the order, with the handler for None before the one for
    // Battle, and shows that handlers of other scene types stayed silent.
    EXPECT_EQ(seen, (std::vector<std::string>{"everywhere b 7", "battle b"}));

    seen.clear();
    Scene* client =
        EntitySceneFactory::CreateScene(2, SceneType::Client, "c", &Testing::RuntimeWorld::TopScene());
    Events().Publish(client, Ping{1});
    // Publish has returned while PingAwaiting is still held at the gate, so its second line is
    // missing. The fixture's destructor releases it.
    EXPECT_EQ(seen, (std::vector<std::string>{"everywhere c 1", "awaiting started"}));
}

TEST_F(EventSystemTest, PublishWithoutSceneOrHandlersDoesNothing)
{
    Events().Publish<Ping>(nullptr, Ping{});
    // The battle scene does have handlers, but for Ping; the lookup goes by event type first.
    Events().Publish(NewScene(SceneType::Battle, "b"), Unhandled{});
    EXPECT_TRUE(seen.empty());
    // With nothing to wait for, the returned task is already completed, so a caller can await it
    // without special cases.
    EXPECT_TRUE(Events().PublishAsync<Ping>(nullptr, Ping{}).IsCompleted());
    EXPECT_TRUE(Events().PublishAsync(&Testing::RuntimeWorld::TopScene(), Unhandled{}).IsCompleted());
}

TEST_F(EventSystemTest, PublishReturnsBeforeAnAwaitingHandlerAndPublishAsyncWaitsForIt)
{
    Scene* client = NewScene(SceneType::Client, "c");
    Events().Publish(client, Ping{});
    EXPECT_EQ(seen.back(), "awaiting started");
    // Completing the gate resumes the handler inside this call, so its last line is there as soon
    // as SetResult returns.
    gate.SetResult();
    EXPECT_EQ(seen.back(), "awaiting finished");

    seen.clear();
    // The first gate is completed and would not hold the handler back, so the second half needs a
    // new one before it publishes.
    gate = VyrTask::Create(false);
    // The combined task stays open as long as one handler is suspended, even though PingEverywhere
    // has already finished.
    const VyrTask all = Events().PublishAsync(client, Ping{});
    EXPECT_FALSE(all.IsCompleted());
    gate.SetResult();
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_EQ(seen.back(), "awaiting finished");
}

TEST_F(EventSystemTest, AFailingOrMisplacedHandlerIsLoggedAndTheOthersRun)
{
    Events().Publish(NewScene(SceneType::Gate, "g"), Ping{});
    // Three handlers match a Gate scene, and only this one does its work. The thrown exception is
    // logged as Fatal and the impostor as Error, and neither reaches the publisher.
    EXPECT_EQ(seen, (std::vector<std::string>{"everywhere g 0"}));
    const auto fatal = world.Lines("Fatal");
    ASSERT_EQ(fatal.size(), 1U);
    EXPECT_NE(fatal[0].find("handler failed"), std::string::npos);
    EXPECT_EQ(world.Lines("Error"), (std::vector<std::string>{"event error: PingImpostor"}));
}

// ---- invoke handlers ----

TEST_F(EventSystemTest, InvokeCallsTheHandlerOfTheKey)
{
    EXPECT_EQ((Events().Invoke<Ask, int>(1, Ask{10})), 11);
    EXPECT_EQ((Events().Invoke<Ask, int>(2, Ask{10})), 12);
    Events().Invoke(Ask{3});
    EXPECT_EQ(seen, (std::vector<std::string>{"default 3"}));
}

struct InvokeFailure
{
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; they get the event
    // system as an argument.
    void (*call)(EventSystem& events);
    std::string message;
};

TEST_F(EventSystemTest, InvokeWithoutAMatchingHandlerThrows)
{
    // The cases go from no match to a near match: no handler for the type, no handler for key 5,
    // key 3 held by an async handler, and key 1 held by a handler that returns int while the call
    // expects no result. The message has a key only when the type was found.
    const std::vector<InvokeFailure> cases = {
        {"no table", [](EventSystem& events) { events.Invoke(Unhandled{}); }, "Invoke error: Unhandled"},
        {"no key", [](EventSystem& events) { static_cast<void>(events.Invoke<Ask, int>(5, Ask{})); },
         "Invoke error: Ask 5"},
        {"async handler", [](EventSystem& events) { static_cast<void>(events.Invoke<Ask, int>(3, Ask{})); },
         "Invoke error, not AInvokeHandler: Ask 3"},
        {"other result", [](EventSystem& events) { events.Invoke<Ask>(1, Ask{}); },
         "Invoke error, not AInvokeHandler: Ask 1"},
    };
    for (const auto& failure : cases)
    {
        SCOPED_TRACE(failure.name);
        ExpectFailure([&failure] { failure.call(Events()); }, failure.message);
    }
}

TEST_F(EventSystemTest, InvokeAsyncAwaitsTheHandlerAndCarriesItsOutcome)
{
    // AskLater is suspended at the gate, so the task is open at first. After the gate completes it
    // holds 4 * 10 = 40.
    const VyrTaskT<int> later = Events().InvokeAsync<Ask, int>(3, Ask{4});
    EXPECT_FALSE(later.IsCompleted());
    gate.SetResult();
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.GetResult(), 40);

    gate = VyrTask::Create(false);
    const VyrTask failing = Events().InvokeAsync(4, Ask{});
    gate.SetResult();
    // The status is checked first, since reading the result of a faulted task throws the handler's
    // exception.
    ASSERT_EQ(failing.Status(), AwaiterStatus::Faulted);
    EXPECT_THROW(failing.GetResult(), Exception);
}

TEST_F(EventSystemTest, InvokeAsyncFailuresFaultTheTask)
{
    // Unlike Invoke, the async form does not throw at the call: the same message is stored in the
    // task and appears when its result is read.
    const VyrTask missing = Events().InvokeAsync(Unhandled{});
    ASSERT_EQ(missing.Status(), AwaiterStatus::Faulted);
    ExpectFailure([&missing] { missing.GetResult(); }, "Invoke error: Unhandled");
    // Key 1 exists but belongs to the synchronous AskOne, so this faults because of the handler's
    // base class, not because of a missing key.
    const VyrTaskT<int> wrongBase = Events().InvokeAsync<Ask, int>(1, Ask{});
    ASSERT_EQ(wrongBase.Status(), AwaiterStatus::Faulted);
    EXPECT_THROW(static_cast<void>(wrongBase.GetResult()), Exception);
}

// Stands outside the fixture, whose constructor would already have called Add.
TEST(EventSystemRegistrationTest, BeforeAnyAddNothingIsRegistered)
{
    const Testing::RuntimeWorld world;
    EXPECT_TRUE(Testing::RuntimeWorld::Events().GetTypes().Empty());
    EXPECT_THROW(Testing::RuntimeWorld::Events().Invoke(Ask{}), Exception);
}

}  // namespace
}  // namespace Vyr
