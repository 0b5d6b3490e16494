/*
 * Exercises how the event system hands entities to their registered systems: order within an
 * update pass, entities that appear or are disposed while a pass runs, pooled reuse, load and late
 * update, and asynchronous awake. Small entity types carry flags that make their systems spawn or
 * dispose, and the systems write what they did into one shared list that the tests compare. The
 * fixture empties that list, renews the two gate tasks and adds this module's types to the event
 * system before each test. The waiting awake systems stop at a gate until a test completes it, so
 * the test decides in which order they finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/errors/Exception.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ObjectSystemAttribute.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr::SystemDispatchTest
{

// Written by the systems and read by the tests, which hold no system objects themselves. The list
// outlives a single test, so the fixture clears it; several tests also clear it between two passes
// to look at the later one alone.
std::vector<std::string> calls;
// Tasks the asynchronous awake systems wait on, completed by the tests; unpooled, so they keep
// their state after being read.
VyrTask first;
VyrTask second;

// With no flag set, serving one ticker gives three entries: "A id", "B id" and "C id".
// TickerUpdateA alone reads the flags and pointers, so they take effect in the first of the three
// update systems, while the other two are still to run.
class Ticker : public Entity
{
public:
    bool DisposeInUpdate = false;
    bool SpawnInUpdate = false;
    // Stays null until TickerUpdateA has served this ticker with SpawnInUpdate set.
    Ticker* Spawned = nullptr;
    // Disposes what that ticker spawned, in its own update.
    Ticker* DisposeSpawnOf = nullptr;
};

// Disposes itself in its first update system and spawns a pooled successor of its own type.
class Respawner : public Entity
{
public:
    bool RespawnInUpdate = false;
};
// Lets a test reach the successor, which is created inside a system and has no other handle.
Respawner* spawned = nullptr;

class Quiet : public Entity
{
};

class Loaded : public Entity
{
};

class Slow : public Entity
{
};

class Broken : public Entity
{
};

class Owner : public Entity, public IAddComponent
{
};

// Runs on the owner, not on the added component. The entry carries the component's name, so adding
// a Slow gives "add Slow".
class OwnerAddComponent : public AddComponentSystem<Owner>
{
protected:
    void AddComponent(Owner* /*self*/, Entity* component) override
    {
        calls.push_back("add " + component->ViewName());
    }
};

class TickerUpdateA : public UpdateSystem<Ticker>
{
protected:
    void Update(Ticker* self) override
    {
        calls.push_back("A " + std::to_string(self->Id()));
        if (self->SpawnInUpdate)
        {
            // Cleared so that a ticker spawns only one child; left set, the next pass would add
            // another with the same id. The offset keeps the ids apart: 1 spawns 101 and 3 spawns
            // 103.
            self->SpawnInUpdate = false;
            self->Spawned = self->Parent()->AddChildWithId<Ticker>(self->Id() + 100);
        }
        // The second check covers a partner that has not spawned yet, as when it stands later in
        // the queue than this ticker.
        if (self->DisposeSpawnOf != nullptr && self->DisposeSpawnOf->Spawned != nullptr)
        {
            self->DisposeSpawnOf->Spawned->Dispose();
        }
        // Disposal is the last step, so the spawn above still works on a live ticker that has its
        // parent.
        if (self->DisposeInUpdate)
        {
            self->Dispose();
        }
    }
};

class TickerUpdateB : public UpdateSystem<Ticker>
{
protected:
    void Update(Ticker* self) override
    {
        calls.push_back("B " + std::to_string(self->Id()));
        // Thrown on every run, after the entry is written. A "C id" behind the "B id" therefore
        // shows that the failure did not keep the next system from running.
        throw Exception("update failed");
    }
};

class TickerUpdateC : public UpdateSystem<Ticker>
{
protected:
    void Update(Ticker* self) override { calls.push_back("C " + std::to_string(self->Id())); }
};

class RespawnerUpdateFirst : public UpdateSystem<Respawner>
{
protected:
    void Update(Respawner* self) override
    {
        if (!self->RespawnInUpdate)
        {
            return;
        }
        // Cleared first, so a later run on this same object returns early instead of respawning
        // again.
        self->RespawnInUpdate = false;
        // Parent and id are read while the entity is still live, because the successor is created
        // only after the disposal.
        Entity* parent = self->Parent();
        const std::int64_t id = self->Id();
        // Disposing before creating is what makes the case interesting: a pool that took the
        // object back at once could hand the very same one out on the next line.
        self->Dispose();
        spawned = parent->AddChildWithId<Respawner>(id + 100, true);
    }
};

// Records which entity the rest of the drain runs on.
class RespawnerUpdateSecond : public UpdateSystem<Respawner>
{
protected:
    void Update(Respawner* self) override
    {
        // Id and state together tell the two objects apart. A drain that had moved on to the
        // successor would log "second 101 live" where "second 1 disposed" is expected.
        calls.push_back("second " + std::to_string(self->Id()) +
                        (self->IsDisposed() ? " disposed" : " live"));
    }
};

class QuietAwake : public AwakeSystem<Quiet>
{
protected:
    void Awake(Quiet* /*self*/) override { calls.emplace_back("quiet awake"); }
};

class LoadedLoad : public LoadSystem<Loaded>
{
protected:
    void Load(Loaded* self) override { calls.push_back("load " + std::to_string(self->Id())); }
};

class LoadedLateUpdate : public LateUpdateSystem<Loaded>
{
protected:
    void LateUpdate(Loaded* self) override { calls.push_back("late " + std::to_string(self->Id())); }
};

// Runs up to its wait within the call that starts it, so "first started" is in the list before any
// gate is completed. The rest runs when the test completes the gate.
class SlowAwakeFirst : public AwakeAsyncSystem<Slow, int>
{
protected:
    VyrTask AwakeAsync(Slow* /*self*/, int value) override
    {
        calls.push_back("first started " + std::to_string(value));
        co_await first;
        calls.emplace_back("first done");
    }
};

// Has a gate of its own, so that a test can finish the second system before the first.
class SlowAwakeSecond : public AwakeAsyncSystem<Slow, int>
{
protected:
    VyrTask AwakeAsync(Slow* /*self*/, int value) override
    {
        calls.push_back("second started " + std::to_string(value));
        co_await second;
        calls.emplace_back("second done");
    }
};

class BrokenAwakeAtOnce : public AwakeAsyncSystem<Broken>
{
protected:
    // With neither co_await nor co_return in its body this is an ordinary function, not a
    // coroutine: the exception leaves the call itself and no task is ever returned.
    VyrTask AwakeAsync(Broken* /*self*/) override { throw Exception("first awake failed"); }
};

class BrokenAwakeLater : public AwakeAsyncSystem<Broken>
{
protected:
    VyrTask AwakeAsync(Broken* /*self*/) override
    {
        calls.emplace_back("later started");
        // The wait makes this function a coroutine, so the exception below ends up in its task,
        // and only after the gate has been completed.
        co_await second;
        throw Exception("second awake failed");
    }
};

}  // namespace Vyr::SystemDispatchTest

VYR_DEFINE_ASSEMBLY("Vyr.SystemDispatchTest")

namespace Dispatch = Vyr::SystemDispatchTest;

// Takes the bare class name, because it is used twice: qualified with Dispatch for the type, and
// turned into text for the registered name. QuietAwake becomes
// "Vyr.SystemDispatchTest.QuietAwake". The attribute in the body marks the type as a system.
#define VYR_TEST_SYSTEM(Type)                                          \
    VYR_REGISTER_TYPE(Dispatch::Type, "Vyr.SystemDispatchTest." #Type) \
    {                                                                  \
        type.Attribute<Vyr::ObjectSystemAttribute>();                  \
    }

// Registered without the system attribute, since it is an entity. One test adds it as a component
// by its typeid instead of by template argument.
VYR_REGISTER_TYPE(Dispatch::Loaded, "Vyr.SystemDispatchTest.Loaded") {}

// The order of these lines is part of the tests: update systems of one entity type are expected to
// run in registration order, so swapping the TickerUpdate lines would break the expected A, B, C.
VYR_TEST_SYSTEM(OwnerAddComponent)
VYR_TEST_SYSTEM(TickerUpdateA)
VYR_TEST_SYSTEM(TickerUpdateB)
VYR_TEST_SYSTEM(TickerUpdateC)
VYR_TEST_SYSTEM(RespawnerUpdateFirst)
VYR_TEST_SYSTEM(RespawnerUpdateSecond)
VYR_TEST_SYSTEM(QuietAwake)
VYR_TEST_SYSTEM(LoadedLoad)
VYR_TEST_SYSTEM(LoadedLateUpdate)
VYR_TEST_SYSTEM(SlowAwakeFirst)
VYR_TEST_SYSTEM(SlowAwakeSecond)
VYR_TEST_SYSTEM(BrokenAwakeAtOnce)
VYR_TEST_SYSTEM(BrokenAwakeLater)

namespace Vyr
{
namespace
{

using namespace SystemDispatchTest;

class SystemDispatchTest : public ::testing::Test
{
public:
    // The world member already exists when this body runs, so its event system can take the types.
    // The globals are renewed here because a previous test may have left entries or completed
    // gates behind.
    SystemDispatchTest()
    {
        calls.clear();
        spawned = nullptr;
        first = VyrTask::Create(false);
        second = VyrTask::Create(false);
        Events().Add(AssemblyHelper::GetAssemblyTypes({&ModuleAssembly()}));
    }
    SystemDispatchTest(const SystemDispatchTest&) = delete;
    SystemDispatchTest& operator=(const SystemDispatchTest&) = delete;
    SystemDispatchTest(SystemDispatchTest&&) = delete;
    SystemDispatchTest& operator=(SystemDispatchTest&&) = delete;
    // Completes the gates that are still open, so that coroutines waiting on them run to their end
    // while the world member still exists; members are destroyed only after this body. The gates
    // are then emptied and hold nothing on to the next test.
    ~SystemDispatchTest() override
    {
        for (VyrTask* gate : {&first, &second})
        {
            if (!gate->IsCompleted())
            {
                gate->SetResult();
            }
            *gate = VyrTask();
        }
    }

protected:
    static EventSystem& Events() { return Testing::RuntimeWorld::Events(); }
    static Scene& Top() { return Testing::RuntimeWorld::TopScene(); }

    static void Update() { Events().Update(); }

    Testing::RuntimeWorld world;
};

// The error count is taken after the first pass, where only B fails. Six entries after the second
// pass show that the failing system keeps its place: three per pass.
TEST_F(SystemDispatchTest, UpdateSystemsRunInRegistrationOrderEachInItsOwnGuard)
{
    static_cast<void>(Top().AddChildWithId<Ticker>(1));
    Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"A 1", "B 1", "C 1"}));
    EXPECT_EQ(world.Lines("Error").size(), 1U);
    Update();
    EXPECT_EQ(calls.size(), 6U);
}

TEST_F(SystemDispatchTest, AnEntityRegisteredDuringTheDrainIsFirstServedInTheNextOne)
{
    auto* spawner = Top().AddChildWithId<Ticker>(1);
    spawner->SpawnInUpdate = true;
    Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"A 1", "B 1", "C 1"}));
    calls.clear();
    Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"A 1", "B 1", "C 1", "A 101", "B 101", "C 101"}));
}

// In the first pass 1 queues 101 directly behind itself, 2 disposes itself, 3 queues 103 and 4
// disposes 101. Neither newcomer is served yet. The second pass drops the places of 101 and 2,
// which leaves five of the seven, with 103 between 3 and 4.
TEST_F(SystemDispatchTest, EntitiesQueuedDuringADrainFollowTheOneServedWhenTheyCameAndAnyMayLeaveMeanwhile)
{
    std::vector<Ticker*> tickers;
    for (std::int64_t id = 1; id <= 5; ++id)
    {
        tickers.push_back(Top().AddChildWithId<Ticker>(id));
    }
    tickers[0]->SpawnInUpdate = true;
    tickers[1]->DisposeInUpdate = true;
    tickers[2]->SpawnInUpdate = true;
    // Disposes 101 while it still waits for its place.
    tickers[3]->DisposeSpawnOf = tickers[0];
    Update();
    // Counts A entries only, as A runs once for each ticker served; cutting two characters turns
    // "A 103" into "103".
    const auto served = []
    {
        std::vector<std::string> ids;
        for (const std::string& call : calls)
        {
            if (call.starts_with("A "))
            {
                ids.push_back(call.substr(2));
            }
        }
        return ids;
    };
    EXPECT_EQ(served(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // Disposed places count until a drain passes them: 1 101 2 3 103 4 5.
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 7U);

    calls.clear();
    Update();
    EXPECT_EQ(served(), (std::vector<std::string>{"1", "3", "103", "4", "5"}));
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 5U);
}

TEST_F(SystemDispatchTest, AQueueThatGrowsKeepsItsOrderAndItsEntitiesLeaveFromAnyPlace)
{
    // Past the ring's first size, with entities gone from the middle before and after it grows.
    std::vector<Ticker*> tickers;
    for (std::int64_t id = 1; id <= 200; ++id)
    {
        tickers.push_back(Top().AddChildWithId<Ticker>(id));
        if (id == 40)
        {
            // Ids start at 1 and indexes at 0, so this is id 10. In the same way the two disposals
            // further down hit ids 151 and 100, the three that the expected list leaves out.
            tickers[9]->Dispose();
        }
    }
    tickers[150]->Dispose();
    Update();
    tickers[99]->Dispose();
    calls.clear();
    Update();
    std::vector<std::string> expected;
    for (std::int64_t id = 1; id <= 200; ++id)
    {
        if (id != 10 && id != 100 && id != 151)
        {
            expected.push_back("C " + std::to_string(id));
        }
    }
    // C is the last system of a ticker and follows the one that throws, so its entries show that
    // each ticker was served to the end. Of 200 tickers three are gone, hence the 197 places.
    std::vector<std::string> served;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(served),
                 [](const std::string& call) { return call.starts_with("C "); });
    EXPECT_EQ(served, expected);
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 197U);
}

TEST_F(SystemDispatchTest, AnEntityDisposedInItsOwnUpdateFinishesTheDrainAndIsDroppedAfter)
{
    auto* doomed = Top().AddChildWithId<Ticker>(1);
    static_cast<void>(Top().AddChildWithId<Ticker>(2));
    doomed->DisposeInUpdate = true;
    Update();
    // Its other systems still ran on it (its memory lives on to the next frame).
    EXPECT_EQ(calls, (std::vector<std::string>{"A 1", "B 1", "C 1", "A 2", "B 2", "C 2"}));
    // The place of the disposed ticker still counts here, since it was disposed after the pass had
    // reached it. The next pass drops it, and the count falls to one.
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 2U);
    calls.clear();
    Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"A 2", "B 2", "C 2"}));
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 1U);
}

TEST_F(SystemDispatchTest, APooledEntityDisposedInTheDrainIsNotHandedOutAgainBeforeItsFrameEnds)
{
    auto* doomed = Top().AddChildWithId<Respawner>(1, true);
    doomed->RespawnInUpdate = true;
    Update();
    // The rest of the drain still runs on the disposed entity, not on its successor.
    EXPECT_EQ(calls, (std::vector<std::string>{"second 1 disposed"}));
    ASSERT_NE(spawned, nullptr);
    // Were the disposed object handed out at once, both pointers would be equal and the check for
    // a live successor could not tell them apart.
    EXPECT_NE(spawned, doomed);
    EXPECT_FALSE(spawned->IsDisposed());

    // Kept through the next frame too, then back in the pool.
    calls.clear();
    Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"second 101 live"}));
    EXPECT_EQ(ObjectPool::Instance()->Count(typeid(Respawner)), 0U);
    Update();
    EXPECT_EQ(ObjectPool::Instance()->Count(typeid(Respawner)), 1U);
}

// Quiet has an awake system only and joins no queue. Loaded has a load and a late update system,
// so it stands in those two queues and not in the update queue.
TEST_F(SystemDispatchTest, OnlyTheQueuesATypeAsksForAreJoined)
{
    static_cast<void>(Top().AddChild<Quiet>());
    EXPECT_EQ(calls, (std::vector<std::string>{"quiet awake"}));
    static_cast<void>(Top().AddChildWithId<Loaded>(7));
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Update), 0U);
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::LateUpdate), 1U);
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Load), 1U);
}

TEST_F(SystemDispatchTest, LoadServesEveryLivingEntityOnceAndAnEmptyQueueReturns)
{
    Events().Load();
    EXPECT_TRUE(calls.empty());
    static_cast<void>(Top().AddChildWithId<Loaded>(7));
    auto* gone = Top().AddChildWithId<Loaded>(8);
    // Disposed while it waits in the queue, so the load pass drops its place: one entry, and one
    // place left afterwards.
    gone->Dispose();
    Events().Load();
    EXPECT_EQ(calls, (std::vector<std::string>{"load 7"}));
    Events().LateUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"load 7", "late 7"}));
    EXPECT_EQ(Events().QueueCount(InstanceQueueIndex::Load), 1U);
}

TEST_F(SystemDispatchTest, AsyncAwakeStartsEverySystemAndCompletesAfterTheLast)
{
    const VyrTaskT<Slow*> created = Top().AddChildAsync<Slow, int>(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first started 3", "second started 3"}));
    EXPECT_FALSE(created.IsCompleted());
    // The second system finishes first, and the creation still waits for the other one. Completion
    // therefore depends on the whole group and not on the system that started last.
    second.SetResult();
    EXPECT_FALSE(created.IsCompleted());
    first.SetResult();
    ASSERT_TRUE(created.IsCompleted());
    Slow* slow = created.GetResult();
    EXPECT_EQ(slow->Parent(), &Top());
    EXPECT_EQ(calls.back(), "first done");
}

TEST_F(SystemDispatchTest, AsyncAwakeFaultsWithTheFirstFailureOnceAllHaveFinished)
{
    const VyrTaskT<Broken*> created = Top().AddChildAsync<Broken>();
    // The failure of the first system did not keep the second from starting.
    EXPECT_EQ(calls, (std::vector<std::string>{"later started"}));
    EXPECT_FALSE(created.IsCompleted());
    second.SetResult();
    ASSERT_EQ(created.Status(), AwaiterStatus::Faulted);
    try
    {
        static_cast<void>(created.GetResult());
        FAIL() << "no fault";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "first awake failed");
    }
    // Two systems fail, but one task can carry only one failure. The first reaches the caller
    // through GetResult, and the later one is found in the error log, which therefore has a single
    // line.
    const auto errors = world.Lines("Error");
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("second awake failed"), std::string::npos);
}

TEST_F(SystemDispatchTest, AsyncCreationFailuresFaultTheTask)
{
    Entity* owner = Top().AddChild<Quiet>();
    static_cast<void>(owner->AddComponent<Slow>());
    // The owner already has a Slow. The refusal arrives in the returned task and is thrown when
    // its result is read, not by this call.
    const VyrTaskT<Slow*> duplicate = owner->AddComponentAsync<Slow>();
    ASSERT_EQ(duplicate.Status(), AwaiterStatus::Faulted);
    EXPECT_THROW(static_cast<void>(duplicate.GetResult()), Exception);

    const VyrTaskT<Entity*> byType = owner->AddComponentAsync(typeid(Loaded));
    ASSERT_TRUE(byType.IsCompleted());
    EXPECT_EQ(byType.GetResult(), owner->GetComponent<Loaded>());
}

TEST_F(SystemDispatchTest, AnAsyncComponentReachesItsOwnersSystemsOnceAwakeAndOnlyWhileBothLive)
{
    auto* owner = Top().AddChild<Owner>();
    const VyrTaskT<Slow*> added = owner->AddComponentAsync<Slow, int>(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first started 1", "second started 1"}));
    first.SetResult();
    second.SetResult();
    ASSERT_TRUE(added.IsCompleted());
    EXPECT_EQ(calls.back(), "add Slow");

    calls.clear();
    // The gate completed above would let the first system run straight through, so a new one is
    // needed to keep it waiting while its owner is disposed.
    first = VyrTask::Create(false);
    auto* gone = Top().AddChild<Owner>();
    const VyrTaskT<Slow*> orphan = gone->AddComponentAsync<Slow, int>(2);
    gone->Dispose();
    first.SetResult();
    ASSERT_TRUE(orphan.IsCompleted());
    // The second gate is still open, so only the first system waits; no "add" follows.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first started 2", "second started 2", "second done", "first done"}));
}

// Quiet has no asynchronous awake system, so there is nothing to wait for and the task is already
// complete when the call returns.
TEST_F(SystemDispatchTest, AsyncWithoutSystemsCompletesAtOnce)
{
    const VyrTaskT<Quiet*> created = Top().AddChildWithIdAsync<Quiet>(5);
    ASSERT_TRUE(created.IsCompleted());
    EXPECT_EQ(created.GetResult()->Id(), 5);
}

}  // namespace
}  // namespace Vyr
