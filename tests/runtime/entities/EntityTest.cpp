/*
 * Pins down the life of an entity: creation, attaching, moving, disposal, pooling, restoring and
 * weak references. Small entity types are paired with systems that write to the shared `calls`
 * list, so a test can compare what ran and in which order. Every test gets its own world, whose
 * event system is given this module's systems before the test body starts. Disposal and release
 * are separate steps: a disposed entity leaves the tree at once but stays readable until a later
 * frame frees it or returns it to the pool. Many tests read disposed entities within that span.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/errors/Exception.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntityRef.h"
#include "runtime/entities/EntitySerialization.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ObjectSystemAttribute.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr::EntityTest
{

// The system calls in the order they ran; reset by every test.
std::vector<std::string> calls;

// Builds the label used in the call log, such as "Unit#2". A component shares its owner's id, so a
// Move on entity 1 reads "Move#1".
std::string Where(const Entity* self)
{
    return self->ViewName() + "#" + std::to_string(self->Id());
}

// Lists just the parameterless awake interface, yet the systems below that take arguments run for
// it as well; they are chosen by the argument types of the AddChild or AddComponent call.
class Unit : public Entity, public IAwake<>, public IDestroy
{
public:
    // Stays 0 when no awake system sets it, and is not reset when a pooled unit is reused; tests
    // rely on both.
    int Hp = 0;
    std::string Name;
    // What the awake system saw of the entity.
    bool AwokeRegistered = false;
};

// Asks for the add- and get-component systems through its interfaces. Unit does not, which gives
// the component test its counterexample.
class Bag : public Entity, public IDestroy, public IAddComponent, public IGetComponent
{
};

class Move : public Entity, public IDestroy
{
};

class Base : public Entity
{
};

// Forms a pair with Base to show that a component lookup does not follow inheritance.
class Derived : public Base
{
};

// Logs its deserialization and may enter its parent's serialisable sets, unlike Unit and Bag.
class Saved : public Entity, public ISerializeToEntity, public IDeserialize
{
};

class SavedPart : public Entity, public ISerializeToEntity, public IDeserialize
{
};

// Derives from Object but not from Entity. It is registered like the others, so its refusal as a
// component cannot be put down to an unknown type.
class NotAnEntity : public Object
{
};

// Asks for a release from its destructor, as game code that a release frees may.
class ReleasingWhenFreed : public Entity
{
public:
    // Has to be spelled out, because declaring the copy and move constructors below suppresses the
    // implicit default constructor.
    ReleasingWhenFreed() = default;
    ReleasingWhenFreed(const ReleasingWhenFreed&) = delete;
    ReleasingWhenFreed& operator=(const ReleasingWhenFreed&) = delete;
    ReleasingWhenFreed(ReleasingWhenFreed&&) = delete;
    ReleasingWhenFreed& operator=(ReleasingWhenFreed&&) = delete;
    ~ReleasingWhenFreed() override { Entity::ReleaseDisposed(); }
};

// A component whose destroy system disposes a member of its owner and spawns a pooled one.
class Spawner : public Entity, public IDestroy
{
public:
    // These three are plain pointers that own nothing. The test sets the first two before the
    // disposal and reads the third afterwards.
    Entity* Victim = nullptr;
    Entity* SpawnUnder = nullptr;
    Entity* Spawned = nullptr;
};

class UnitAwake : public AwakeSystem<Unit>
{
protected:
    void Awake(Unit* self) override
    {
        // Records the state at the moment of awaking, since checking after AddChild returns could
        // not tell whether the entity was linked before or after its system ran.
        self->AwokeRegistered = self->IsRegister() && self->InstanceId() != 0 && self->Parent() != nullptr &&
                                self->Domain() != nullptr;
        calls.push_back("awake " + Where(self));
    }
};

class UnitAwakeHp : public AwakeSystem<Unit, int>
{
protected:
    void Awake(Unit* self, int hp) override
    {
        self->Hp = hp;
        calls.push_back("awake(int) " + Where(self));
    }
};

// Logs a fixed text without the entity's id, so the test can compare it with a literal.
class UnitAwakeHpName : public AwakeSystem<Unit, int, std::string>
{
protected:
    void Awake(Unit* self, int hp, std::string name) override
    {
        self->Hp = hp;
        self->Name = std::move(name);
        calls.emplace_back("awake(int, string)");
    }
};

// Leaves the sum in Hp instead of a log entry: arguments 1, 2 and 3 give 6, which shows that all
// of them arrived.
class UnitAwakeThree : public AwakeSystem<Unit, int, int, int>
{
protected:
    void Awake(Unit* self, int a, int b, int c) override { self->Hp = a + b + c; }
};

class UnitAwakeFour : public AwakeSystem<Unit, int, int, int, int>
{
protected:
    void Awake(Unit* self, int a, int b, int c, int d) override { self->Hp = a + b + c + d; }
};

// Adds " parent gone" when the parent already counts as disposed, which tells a unit that goes
// down with its parent from one disposed on its own.
class UnitDestroy : public DestroySystem<Unit>
{
protected:
    void Destroy(Unit* self) override
    {
        const Entity* parent = self->Parent();
        calls.push_back("destroy " + Where(self) +
                        (parent != nullptr && parent->IsDisposed() ? " parent gone" : ""));
    }
};

class MoveDestroy : public DestroySystem<Move>
{
protected:
    void Destroy(Move* self) override { calls.push_back("destroy " + Where(self)); }
};

class BagDestroy : public DestroySystem<Bag>
{
protected:
    void Destroy(Bag* self) override { calls.push_back("destroy " + Where(self)); }
};

// Logs the added component, not the bag, so its entry can be placed against the component's own
// awake entry.
class BagAddComponent : public AddComponentSystem<Bag>
{
protected:
    void AddComponent(Bag* /*self*/, Entity* component) override
    {
        calls.push_back("add " + component->ViewName());
    }
};

class BagGetComponent : public GetComponentSystem<Bag>
{
protected:
    void GetComponent(Bag* /*self*/, Entity* component) override
    {
        calls.push_back("get " + component->ViewName());
    }
};

// An entity whose destroy system tells whether its parent still lists it.
class Probe : public Entity, public IDestroy
{
};

class ProbeDestroy : public DestroySystem<Probe>
{
protected:
    void Destroy(Probe* self) override
    {
        const Entity* parent = self->Parent();
        // The null test comes first because an entity may reach its destroy system with no parent.
        // The lookup then asks the parent itself instead of trusting the child's pointer.
        const bool listed = parent != nullptr && parent->GetChild<Probe>(self->Id()) == self;
        calls.push_back(std::string("destroy probe, ") + (listed ? "still listed" : "unlisted"));
    }
};

// An entity whose destroy system tries to move it out from under its parent.
class Clinger : public Entity, public IDestroy
{
public:
    Entity* MoveTo = nullptr;
};

// Tries to escape in the middle of its own disposal; the test checks that the attempt leaves it
// neither alive nor listed under the target.
class ClingerDestroy : public DestroySystem<Clinger>
{
protected:
    void Destroy(Clinger* self) override { self->MoveTo->AddChild(static_cast<Entity*>(self)); }
};

class SpawnerDestroy : public DestroySystem<Spawner>
{
protected:
    void Destroy(Spawner* self) override
    {
        // The order matters: the victim goes first, so that a pool which took it back at once
        // would hand the same object to the pooled spawn on the next line.
        self->Victim->Dispose();
        self->Spawned = self->SpawnUnder->AddChild<Move>(true);
    }
};

class SavedDeserialize : public DeserializeSystem<Saved>
{
protected:
    void Deserialize(Saved* self) override { calls.push_back("deserialize " + Where(self)); }
};

class SavedPartDeserialize : public DeserializeSystem<SavedPart>
{
protected:
    void Deserialize(SavedPart* self) override { calls.push_back("deserialize " + Where(self)); }
};

}  // namespace Vyr::EntityTest

VYR_DEFINE_ASSEMBLY("Vyr.EntityTest")

namespace EntityTest = Vyr::EntityTest;

VYR_REGISTER_TYPE(EntityTest::Unit, "Vyr.EntityTest.Unit") {}
VYR_REGISTER_TYPE(EntityTest::Bag, "Vyr.EntityTest.Bag") {}
// This full name is the one that appears in the duplicate-component message, whereas ViewName
// gives the short "Move".
VYR_REGISTER_TYPE(EntityTest::Move, "Vyr.EntityTest.Move") {}
VYR_REGISTER_TYPE(EntityTest::NotAnEntity, "Vyr.EntityTest.NotAnEntity") {}
// The attribute marks the class as a system; the entity types are registered without it.
VYR_REGISTER_TYPE(EntityTest::UnitAwake, "Vyr.EntityTest.UnitAwake")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::UnitAwakeHp, "Vyr.EntityTest.UnitAwakeHp")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::UnitAwakeHpName, "Vyr.EntityTest.UnitAwakeHpName")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::UnitAwakeThree, "Vyr.EntityTest.UnitAwakeThree")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::UnitAwakeFour, "Vyr.EntityTest.UnitAwakeFour")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::UnitDestroy, "Vyr.EntityTest.UnitDestroy")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::MoveDestroy, "Vyr.EntityTest.MoveDestroy")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::BagDestroy, "Vyr.EntityTest.BagDestroy")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::BagAddComponent, "Vyr.EntityTest.BagAddComponent")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::BagGetComponent, "Vyr.EntityTest.BagGetComponent")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::Probe, "Vyr.EntityTest.Probe") {}
VYR_REGISTER_TYPE(EntityTest::ProbeDestroy, "Vyr.EntityTest.ProbeDestroy")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::Clinger, "Vyr.EntityTest.Clinger") {}
VYR_REGISTER_TYPE(EntityTest::ClingerDestroy, "Vyr.EntityTest.ClingerDestroy")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::Spawner, "Vyr.EntityTest.Spawner") {}
VYR_REGISTER_TYPE(EntityTest::SpawnerDestroy, "Vyr.EntityTest.SpawnerDestroy")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::SavedDeserialize, "Vyr.EntityTest.SavedDeserialize")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(EntityTest::SavedPartDeserialize, "Vyr.EntityTest.SavedPartDeserialize")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}

namespace Vyr
{
namespace
{

using namespace EntityTest;

class EntityTreeTest : public ::testing::Test
{
protected:
    // Members are built before this body, so the world's event system is there to receive the
    // types. The list is cleared because it is shared by all tests of the file.
    EntityTreeTest()
    {
        calls.clear();
        Testing::RuntimeWorld::Events().Add(AssemblyHelper::GetAssemblyTypes({&ModuleAssembly()}));
    }

    static Scene& Top() { return Testing::RuntimeWorld::TopScene(); }
    // Counts the idle objects of a type in the pool, not those in use.
    static std::size_t Pooled(std::type_index type) { return ObjectPool::Instance()->Count(type); }

    // A new world for each test also means a new pool, which the absolute counts of 0 and 1 in the
    // pooling test depend on.
    Testing::RuntimeWorld world;
};

// ---- creating ----

TEST_F(EntityTreeTest, AChildIsRegisteredWithItsParentAndDomainBeforeItAwakes)
{
    Unit* unit = Top().AddChild<Unit>();
    EXPECT_NE(unit->Id(), 0);
    EXPECT_NE(unit->InstanceId(), 0);
    EXPECT_EQ(unit->Parent(), &Top());
    EXPECT_EQ(unit->Domain(), &Top());
    EXPECT_TRUE(unit->IsRegister() && unit->IsCreated() && unit->IsNew());
    EXPECT_FALSE(unit->IsFromPool() || unit->IsComponent());
    EXPECT_TRUE(unit->AwokeRegistered);
    EXPECT_EQ(Root::Instance()->Get(unit->InstanceId()), unit);
    EXPECT_EQ(Top().GetChild<Unit>(unit->Id()), unit);
    // The id exists but belongs to a Unit, so a lookup as Bag gives null instead of a wrongly
    // typed pointer.
    EXPECT_EQ(Top().GetChild<Bag>(unit->Id()), nullptr);
    EXPECT_EQ(unit->GetParent<Scene>(), &Top());
    EXPECT_EQ(unit->GetParent<Unit>(), nullptr);

    Unit* second = Top().AddChildWithId<Unit>(77);
    EXPECT_EQ(second->Id(), 77);
    EXPECT_NE(second->InstanceId(), unit->InstanceId());
}

TEST_F(EntityTreeTest, AnEntityDisposedEarlyInAFrameIsStillReadableWhenTheFrameEnds)
{
    // Work that runs before the event system's update (posted callbacks, earlier singletons)
    // disposes an unpooled entity; a pointer to it stays readable for the rest of that frame.
    Unit* unit = Top().AddChild<Unit>();
    // No frame has passed yet, so the update and late update that follow belong to the same frame
    // as this disposal.
    unit->Dispose();
    Testing::RuntimeWorld::Events().Update();
    Testing::RuntimeWorld::Events().LateUpdate();
    EXPECT_TRUE(unit->IsDisposed());  // under ASan a freed entity would fail here
    Testing::RuntimeWorld::Frame();
}

TEST_F(EntityTreeTest, AwakeRunsOnlyTheSystemsOfTheSameArguments)
{
    Unit* hp = Top().AddChild<Unit, int>(5);
    EXPECT_EQ(hp->Hp, 5);
    // The list holds one entry, so the parameterless awake system did not run alongside the one
    // that takes an int.
    EXPECT_EQ(calls, (std::vector<std::string>{"awake(int) " + Where(hp)}));

    calls.clear();
    Unit* named = Top().AddChild<Unit, int, std::string>(3, "knight");
    EXPECT_EQ(named->Hp, 3);
    EXPECT_EQ(named->Name, "knight");
    EXPECT_EQ(calls, (std::vector<std::string>{"awake(int, string)"}));

    EXPECT_EQ((Top().AddChild<Unit, int, int, int>(1, 2, 3)->Hp), 6);
    EXPECT_EQ((Top().AddChild<Unit, int, int, int, int>(1, 2, 3, 4)->Hp), 10);
    // The id comes before the awake arguments: 9 is the id and 4 the hit points.
    EXPECT_EQ((Top().AddChildWithId<Unit, int>(9, 4)->Hp), 4);

    calls.clear();
    // Argument types must match exactly. There is no awake system for a double, and 2.5 is not
    // converted for the int one, so the unit is created with Hp still 0.
    EXPECT_EQ((Top().AddChild<Unit, double>(2.5)->Hp), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EntityTreeTest, AComponentHasItsParentsIdAndRunsTheOwnersAddComponentSystems)
{
    Bag* bag = Top().AddChild<Bag>();
    Unit* unit = bag->AddComponent<Unit, int>(8);
    EXPECT_EQ(unit->Id(), bag->Id());
    EXPECT_TRUE(unit->IsComponent());
    EXPECT_EQ(unit->Hp, 8);
    // The component awakes first and the owner is told afterwards, so an add-component system sees
    // a component that is already initialised.
    EXPECT_EQ(calls, (std::vector<std::string>{"awake(int) Unit#" + std::to_string(bag->Id()), "add Unit"}));

    calls.clear();
    EXPECT_EQ(bag->GetComponent<Unit>(), unit);
    EXPECT_EQ(calls, (std::vector<std::string>{"get Unit"}));
    // Owners that do not ask for them run no add- or get-component systems.
    static_cast<void>(unit->AddComponent<Move>());
    static_cast<void>(unit->GetComponent<Move>());
    // The one entry is the earlier "get Unit"; adding and fetching the Move under a Unit
    // contributed nothing.
    EXPECT_EQ(calls.size(), 1U);
}

TEST_F(EntityTreeTest, AComponentByRuntimeTypeMustBeAnEntity)
{
    Bag* bag = Top().AddChild<Bag>();
    Entity* move = bag->AddComponent(typeid(Move));
    EXPECT_EQ(bag->GetComponent<Move>(), move);
    EXPECT_THROW(static_cast<void>(bag->AddComponent(typeid(NotAnEntity))), ArgumentException);
    // The pooled path is checked separately, since it obtains its object in another way.
    EXPECT_THROW(static_cast<void>(bag->AddComponent(typeid(NotAnEntity), true)), ArgumentException);
    EXPECT_EQ(bag->Components().size(), 1U);
}

TEST_F(EntityTreeTest, ASecondComponentOfOneTypeIsRefusedAndNothingIsCreated)
{
    // An idle Move in the pool, so that the pooled second one is taken from there.
    Top().AddChild<Bag>()->AddComponent<Move>(true)->Dispose();
    // Moves the disposed entity into the pool now, without running the frames it would otherwise
    // wait for.
    Entity::ReleaseAllDisposed();
    for (const bool isFromPool : {false, true})
    {
        SCOPED_TRACE(isFromPool ? "pooled" : "unpooled");
        Bag* bag = Top().AddChild<Bag>();
        Move* first = bag->AddComponent<Move>(isFromPool);
        calls.clear();
        try
        {
            static_cast<void>(bag->AddComponent<Move>(isFromPool));
            FAIL() << "a second Move was added";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), "entity already has component: Vyr.EntityTest.Move");
        }
        // A Move logs its destruction, so an empty list also rules out that a second one was made
        // and then disposed.
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(bag->Components().size(), 1U);
        EXPECT_EQ(bag->GetComponent<Move>(), first);
        // The root still finds the first component by its instance id, so the refused call did not
        // disturb its registration.
        EXPECT_EQ(Root::Instance()->Get(first->InstanceId()), first);
    }
}

TEST_F(EntityTreeTest, GetComponentFindsExactlyTheStoredType)
{
    Bag* bag = Top().AddChild<Bag>();
    static_cast<void>(bag->AddComponent<Derived>());
    // The lookup goes by the exact type the component was added as, so asking for its base class
    // finds nothing.
    EXPECT_EQ(bag->GetComponent<Base>(), nullptr);
    EXPECT_NE(bag->GetComponent<Derived>(), nullptr);
}

// ---- attaching ----

TEST_F(EntityTreeTest, AttachingUnderNoneItselfOrAParentWithoutDomainFails)
{
    Unit* unit = Top().AddChild<Unit>();
    try
    {
        static_cast<void>(unit->AddChild(unit));
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "cant set parent self: Unit");
    }

    // A bag that has not been added to any parent has no domain, so nothing can be attached below
    // it.
    auto loose = std::make_unique<Bag>();
    try
    {
        static_cast<void>(loose->AddChild<Unit>());
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "cant set parent because parent domain is null: Unit Bag");
    }
    // The cast gives the null a concrete pointer type, so that the call means attaching an
    // existing unit rather than creating one.
    EXPECT_THROW(static_cast<void>(Top().AddChild<Unit>(static_cast<Unit*>(nullptr))), ArgumentNullException);
    EXPECT_EQ(unit->Parent(), &Top());
}

TEST_F(EntityTreeTest, AttachingTwiceUnderTheSameParentOnlyLogs)
{
    Unit* unit = Top().AddChild<Unit>();
    EXPECT_EQ(Top().AddChild(unit), unit);
    // The logged text says that the parent was set repeatedly. It is compared whole, so it has to
    // stay exactly as the logger receives it.
    EXPECT_EQ(world.Lines("Error"), (std::vector<std::string>{"重复设置了Parent: Unit parent: Scene"}));
    EXPECT_EQ(Top().GetChild<Unit>(unit->Id()), unit);
}

TEST_F(EntityTreeTest, MovingAChildKeepsItsInstanceIdAndReturnsTheEmptiedTable)
{
    Bag* from = Top().AddChild<Bag>();
    Bag* to = Top().AddChild<Bag>();
    Unit* unit = from->AddChild<Unit>();
    // Gives the target its own child table beforehand. The move then takes none from the pool, and
    // the idle count rises by exactly the one table that `from` hands back.
    static_cast<void>(to->AddChild<Unit>());
    const std::int64_t instanceId = unit->InstanceId();
    calls.clear();
    const std::size_t idleTables = Pooled(typeid(EntityChildMap));

    EXPECT_EQ(to->AddChild(unit), unit);
    EXPECT_EQ(unit->Parent(), to);
    EXPECT_EQ(unit->InstanceId(), instanceId);
    EXPECT_EQ(from->GetChild<Unit>(unit->Id()), nullptr);
    EXPECT_EQ(to->GetChild<Unit>(unit->Id()), unit);
    EXPECT_EQ(Pooled(typeid(EntityChildMap)), idleTables + 1);
    // A move is neither a creation nor a disposal, so no awake or destroy system runs.
    EXPECT_TRUE(calls.empty());
}

TEST_F(EntityTreeTest, AMoveThatWouldClashLeavesTheChildWhereItWas)
{
    Bag* from = Top().AddChild<Bag>();
    Bag* to = Top().AddChild<Bag>();
    Unit* unit = from->AddChildWithId<Unit>(5);
    static_cast<void>(to->AddChildWithId<Unit>(5));
    // Both units have id 5. The clash has to be found before the child is unlinked, or the failed
    // move would leave it without a parent.
    EXPECT_THROW(static_cast<void>(to->AddChild(unit)), ArgumentException);
    EXPECT_EQ(unit->Parent(), from);
    EXPECT_EQ(from->GetChild<Unit>(5), unit);
}

TEST_F(EntityTreeTest, AComponentMovedToBeAChildLeavesTheComponentTable)
{
    Bag* owner = Top().AddChild<Bag>();
    Bag* other = Top().AddChild<Bag>();
    Move* move = owner->AddComponent<Move>();
    EXPECT_EQ(other->AddChild(move), move);
    EXPECT_FALSE(move->IsComponent());
    EXPECT_EQ(owner->GetComponent<Move>(), nullptr);
    // Disposing the former owner proves that it kept no link: had the move remained in its
    // component table, it would be disposed as well.
    owner->Dispose();
    EXPECT_FALSE(move->IsDisposed());
}

TEST_F(EntityTreeTest, NothingJoinsAParentWhileItIsDisposed)
{
    Bag* bag = Top().AddChild<Bag>();
    Unit* unit = bag->AddChild<Unit>();
    bag->Dispose();
    // The bag is disposed but not yet released, so the call still reaches a readable object and
    // fails with an exception.
    EXPECT_THROW(static_cast<void>(bag->AddChild<Unit>()), Exception);
    EXPECT_TRUE(unit->IsDisposed());
}

// ---- removing and disposing ----

TEST_F(EntityTreeTest, DisposeGoesComponentsThenChildrenThenTheEntityItself)
{
    Bag* bag = Top().AddChildWithId<Bag>(1);
    static_cast<void>(bag->AddChildWithId<Unit>(2));
    static_cast<void>(bag->AddComponent<Move>());
    calls.clear();

    bag->Dispose();
    // The unit finds its parent already marked as disposed, although the bag's own destroy system
    // runs last. Children therefore cannot count on a living parent in their destroy systems.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"destroy Move#1", "destroy Unit#2 parent gone", "destroy Bag#1"}));
    EXPECT_TRUE(bag->IsDisposed());
    EXPECT_EQ(bag->Status(), EntityStatus::None);
    EXPECT_EQ(bag->Parent(), nullptr);
    EXPECT_EQ(bag->Domain(), nullptr);
    EXPECT_EQ(Top().GetChild<Bag>(1), nullptr);

    calls.clear();
    // A second disposal does nothing; in particular the destroy system does not run again.
    bag->Dispose();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EntityTreeTest, APooledMemberDisposedEarlyIsNotHandedOutAgainWhileItsOldParentIsDisposing)
{
    Bag* bag = Top().AddChild<Bag>();
    Move* victim = bag->AddChild<Move>(true);
    // The spawner is a component and the victim a child. Components are disposed first, so the
    // spawner's system runs while the bag still has its children to go through.
    auto* spawner = bag->AddComponent<Spawner>();
    spawner->Victim = victim;
    spawner->SpawnUnder = &Top();

    bag->Dispose();
    ASSERT_NE(spawner->Spawned, nullptr);
    // Had the victim been reused at once, the new entity would share its address, and the bag's
    // continuing disposal could take the new one down.
    EXPECT_NE(spawner->Spawned, victim);
    EXPECT_TRUE(victim->IsDisposed());
    EXPECT_FALSE(spawner->Spawned->IsDisposed());
    EXPECT_EQ(Top().GetChild<Move>(spawner->Spawned->Id()), spawner->Spawned);
}

TEST_F(EntityTreeTest, AnEntityBeingDisposedCannotBeMovedUnderAnotherParent)
{
    Bag* bag = Top().AddChild<Bag>();
    auto* clinger = bag->AddChild<Clinger>();
    clinger->MoveTo = &Top();

    bag->Dispose();
    EXPECT_TRUE(clinger->IsDisposed());
    EXPECT_EQ(clinger->Parent(), nullptr);
    // The attempted move must not register the clinger under the top scene, which would otherwise
    // go on listing a disposed entity.
    EXPECT_EQ(Top().GetChild<Clinger>(clinger->Id()), nullptr);
}

TEST_F(EntityTreeTest, RemovingActsOnlyOnWhatIsThere)
{
    Bag* bag = Top().AddChild<Bag>();
    Move* move = bag->AddComponent<Move>();
    Bag* other = Top().AddChild<Bag>();
    Move* foreign = other->AddComponent<Move>();

    bag->RemoveChild(12345);
    bag->RemoveComponent<Unit>();
    // The bag has a Move of its own, so this call must compare the component itself and not just
    // its type, or it would remove the wrong one.
    bag->RemoveComponent(foreign);
    EXPECT_EQ(bag->GetComponent<Move>(), move);
    EXPECT_FALSE(foreign->IsDisposed());

    bag->RemoveComponent(move);
    EXPECT_TRUE(move->IsDisposed());
    EXPECT_EQ(bag->GetComponent<Move>(), nullptr);

    Unit* unit = bag->AddChild<Unit>();
    bag->RemoveChild(unit->Id());
    EXPECT_TRUE(unit->IsDisposed());

    other->Dispose();
    // The owner is already disposed and holds no components, so the removal has nothing to act on
    // and does not throw.
    other->RemoveComponent<Move>();
    EXPECT_TRUE(foreign->IsDisposed());
}

TEST_F(EntityTreeTest, RemovingAChildUnlinksItBeforeItsDestroySystemsRun)
{
    Bag* bag = Top().AddChild<Bag>();
    auto* probe = bag->AddChild<Probe>();
    bag->RemoveChild(probe->Id());
    // Removal by id takes the child out of the parent's table first, so its destroy system can no
    // longer find it there.
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy probe, unlisted"}));
    EXPECT_TRUE(probe->IsDisposed());
    EXPECT_EQ(bag->GetChild<Probe>(probe->Id()), nullptr);
    EXPECT_EQ(probe->Parent(), nullptr);
}

TEST_F(EntityTreeTest, APooledEntityKeepsItsEmptiedTablesWhileItIdles)
{
    // Another child keeps the top scene's own table in use.
    static_cast<void>(Top().AddChild<Unit>());
    Bag* bag = Top().AddChild<Bag>(true);
    static_cast<void>(bag->AddComponent<Unit>());
    static_cast<void>(bag->AddChild<Unit>());
    // Keeps the addresses of the two tables, so that the end of the test can tell kept tables from
    // equally empty new ones.
    const EntityComponentMap* components = &bag->Components();
    const EntityChildMap* children = &bag->Children();
    const std::size_t idleComponentTables = Pooled(typeid(EntityComponentMap));
    const std::size_t idleChildTables = Pooled(typeid(EntityChildMap));
    bag->Dispose();
    // Two frames are needed: the first only lets the entity age, and the second returns it to the
    // pool.
    Testing::RuntimeWorld::Frame();
    Testing::RuntimeWorld::Frame();
    // Unchanged counts mean the bag did not give its tables back to the pool while it sits idle
    // there itself.
    EXPECT_EQ(Pooled(typeid(EntityComponentMap)), idleComponentTables);
    EXPECT_EQ(Pooled(typeid(EntityChildMap)), idleChildTables);

    Bag* again = Top().AddChild<Bag>(true);
    // Asserted rather than expected, because comparing table addresses is pointless unless the
    // same bag came back.
    ASSERT_EQ(again, bag);
    EXPECT_TRUE(again->Components().empty());
    EXPECT_TRUE(again->Children().empty());
    EXPECT_EQ(&again->Components(), components);
    EXPECT_EQ(&again->Children(), children);
}

TEST_F(EntityTreeTest, AReleaseAskedForWhileOneRunsWaitsForTheNext)
{
    Top().AddChild<ReleasingWhenFreed>()->Dispose();
    // One frame brings the first entity to the point where the next update frees it; the unit is
    // created and disposed only after that.
    Testing::RuntimeWorld::Frame();
    Unit* unit = Top().AddChild<Unit>();
    unit->Dispose();
    // This update frees the first entity, whose destructor asks for a release: the unit, disposed
    // a frame later, outlives the frame all the same.
    Testing::RuntimeWorld::Events().Update();
    EXPECT_TRUE(unit->IsDisposed());  // under ASan a freed entity would fail here
    Testing::RuntimeWorld::Frame();
}

TEST_F(EntityTreeTest, APooledEntityComesBackWithWhatItHeld)
{
    // The 40 goes to the awake system and the trailing flag asks for a pooled entity.
    Unit* unit = Top().AddChild<Unit, int>(40, true);
    EXPECT_TRUE(unit->IsFromPool());
    const std::int64_t firstInstance = unit->InstanceId();
    const EntityRef<Unit> held(unit);
    unit->Dispose();
    // It waits out the frame of its disposal like any entity, then goes back to the pool.
    EXPECT_EQ(Pooled(typeid(Unit)), 0U);
    Testing::RuntimeWorld::Frame();
    EXPECT_EQ(Pooled(typeid(Unit)), 0U);
    Testing::RuntimeWorld::Frame();
    EXPECT_EQ(Pooled(typeid(Unit)), 1U);

    Unit* again = Top().AddChild<Unit>(true);
    EXPECT_EQ(again, unit);
    // The pool does not reset fields, and the parameterless awake system leaves Hp alone, so the
    // 40 from the first life is still there. Pooled types must set what they need when they awake.
    EXPECT_EQ(again->Hp, 40);
    EXPECT_NE(again->InstanceId(), firstInstance);
    // The object at this address is alive again, but under a new instance id, so a reference from
    // its first life does not mistake the new entity for the old.
    EXPECT_EQ(held.Get(), nullptr);
}

// ---- serialisable sets ----

TEST_F(EntityTreeTest, OnlySerialisableMembersEnterTheSets)
{
    Bag* bag = Top().AddChild<Bag>();
    static_cast<void>(bag->AddChild<Unit>());
    // The set does not exist until a serialisable member joins; an ordinary child such as this
    // unit does not create it.
    EXPECT_EQ(bag->ChildrenDB(), nullptr);

    auto* saved = bag->AddChild<Saved>();
    auto* part = bag->AddComponent<SavedPart>();
    ASSERT_NE(bag->ChildrenDB(), nullptr);
    EXPECT_TRUE(bag->ChildrenDB()->contains(saved));
    EXPECT_TRUE(bag->ComponentsDB()->contains(part));

    // A created entity hands its emptied set back.
    saved->Dispose();
    part->Dispose();
    EXPECT_EQ(bag->ChildrenDB(), nullptr);
    EXPECT_EQ(bag->ComponentsDB(), nullptr);
}

TEST_F(EntityTreeTest, ARestoredSubtreeIsLinkedTopDownAndDeserializedBottomUp)
{
    auto root = std::make_unique<Saved>();
    root->SetId(100);
    auto child = std::make_unique<Saved>();
    child->SetId(200);
    auto grandchild = std::make_unique<SavedPart>();
    // A component carries its owner's id, so the part gets the same 200 as the child that will
    // hold it.
    grandchild->SetId(200);
    // The raw pointers are taken now because ownership moves into the tree below. They stay valid,
    // as the entities themselves are not copied.
    Saved* childView = child.get();
    SavedPart* grandchildView = grandchild.get();
    // Built from the inside out: once the child has been moved into the root, the local pointer no
    // longer refers to it.
    EntitySerialization::AddRestoredComponent(*child, std::move(grandchild));
    EntitySerialization::AddRestoredChild(*root, std::move(child));
    EXPECT_FALSE(root->IsCreated() || root->IsNew());

    Saved* attached = Top().AddChild(std::move(root));
    EXPECT_EQ(attached->GetChild<Saved>(200), childView);
    EXPECT_EQ(childView->GetComponent<SavedPart>(), grandchildView);
    EXPECT_EQ(grandchildView->Parent(), childView);
    EXPECT_TRUE(grandchildView->IsComponent());
    // Instance ids rise in the order they are handed out, so the comparisons show that parents
    // were registered before their members.
    EXPECT_LT(attached->InstanceId(), childView->InstanceId());
    EXPECT_LT(childView->InstanceId(), grandchildView->InstanceId());
    // Deserialize systems run the other way round, so an owner's system finds its members ready.
    // The component of 200 comes first, then 200, then 100.
    EXPECT_EQ(calls, (std::vector<std::string>{"deserialize SavedPart#200", "deserialize Saved#200",
                                               "deserialize Saved#100"}));

    // Deserialized once: moving it again runs nothing.
    calls.clear();
    Bag* bag = Top().AddChild<Bag>();
    static_cast<void>(bag->AddChild(attached));
    EXPECT_TRUE(calls.empty());

    // A restored entity keeps its set when the last member goes.
    childView->Dispose();
    ASSERT_NE(attached->ChildrenDB(), nullptr);
    EXPECT_TRUE(attached->ChildrenDB()->empty());
}

TEST_F(EntityTreeTest, ARestoredSubtreeThatNeverJoinsIsFreedWithItsRoot)
{
    auto root = std::make_unique<Saved>();
    EntitySerialization::AddRestoredChild(*root, std::make_unique<Saved>());
    EntitySerialization::AddRestoredComponent(*root, std::make_unique<SavedPart>());
    root.reset();  // LeakSanitizer reports the members if they were not freed.
    // The top scene was created, not restored, and so does not accept restored members by this
    // route.
    EXPECT_THROW(EntitySerialization::AddRestoredChild(Top(), std::make_unique<Saved>()),
                 InvalidOperationException);
}

TEST_F(EntityTreeTest, ARestoredSubtreeWithClashingMembersIsRefusedWhole)
{
    auto root = std::make_unique<Saved>();
    auto first = std::make_unique<Saved>();
    first->SetId(1);
    auto second = std::make_unique<Saved>();
    second->SetId(1);
    EntitySerialization::AddRestoredChild(*root, std::move(first));
    // Two members with id 1 are accepted while the tree is loose; the clash is reported when the
    // root joins.
    EntitySerialization::AddRestoredChild(*root, std::move(second));
    EXPECT_THROW(static_cast<void>(Top().AddChild(std::move(root))), ArgumentException);
    // No deserialize system ran for any member, so game code does not see a part of the refused
    // subtree.
    EXPECT_TRUE(calls.empty());
}

// ---- references across frames ----

TEST_F(EntityTreeTest, AnEntityRefTellsALivingEntityFromAGoneOne)
{
    Unit* unit = Top().AddChild<Unit>();
    const EntityRef<Unit> ref(unit);
    EXPECT_EQ(ref.Get(), unit);
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->Id(), unit->Id());
    unit->Dispose();
    // The reference answers null straight after the disposal, although the memory is still
    // readable in this frame.
    EXPECT_EQ(ref.Get(), nullptr);
    // A member access through a gone entity is an error, never a null to follow.
    EXPECT_THROW(static_cast<void>(ref->Id()), ObjectDisposedException);
    // The next frame frees the memory; the ref still answers without touching it.
    Testing::RuntimeWorld::Frame();
    EXPECT_FALSE(ref);
    EXPECT_THROW(static_cast<void>(ref->Hp), ObjectDisposedException);
    // A default-constructed reference behaves like one whose entity is gone: Get gives null and
    // member access throws.
    EXPECT_EQ(EntityRef<Unit>().Get(), nullptr);
    EXPECT_THROW(static_cast<void>(EntityRef<Unit>()->Hp), ObjectDisposedException);
}

}  // namespace
}  // namespace Vyr
