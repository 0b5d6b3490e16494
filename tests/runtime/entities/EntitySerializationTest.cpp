/*
 * Checks that an entity tree survives being written to JSON or BSON and read back. The
 * registrations give the types their names, base and fields, and the fixture hands this module's
 * types to the event system so that the two deserialize systems can run. Those systems append to a
 * shared list, from which a test reads both when they ran and in what order. A copy passes through
 * three states here: bytes, a loose entity holding restored members, and a part of the tree once
 * it is added to a parent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/BsonHelper.h"
#include "core/serialization/JsonHelper.h"
#include "core/serialization/ValueCodec.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntitySerialization.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/ObjectSystemAttribute.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr::EntitySerializationTest
{

// Outlives the single test, so the fixture's constructor empties it before each one.
std::vector<std::string> calls;

class Player : public Entity, public ISerializeToEntity, public IDeserialize
{
public:
    std::string Name;
};

class Backpack : public Entity, public ISerializeToEntity, public IDeserialize
{
public:
    int Slots = 0;
};

// Serialisable but without IDeserialize: it is written and restored like the others, yet adds no
// entry to `calls`.
class Pet : public Entity, public ISerializeToEntity
{
public:
    int Age = 0;
};

/// Lives only in this process: never written with its parent.
class Session : public Entity
{
};

class PlayerDeserialize : public DeserializeSystem<Player>
{
protected:
    void Deserialize(Player* self) override { calls.push_back("player " + self->Name); }
};

// Logs the slot count rather than a bare name, so an entry of "backpack 12" also proves that the
// fields were filled before the system ran.
class BackpackDeserialize : public DeserializeSystem<Backpack>
{
protected:
    void Deserialize(Backpack* self) override { calls.push_back("backpack " + std::to_string(self->Slots)); }
};

}  // namespace Vyr::EntitySerializationTest

VYR_DEFINE_ASSEMBLY("Vyr.EntitySerializationTest")

namespace Saved = Vyr::EntitySerializationTest;

VYR_REGISTER_TYPE(Saved::Player, "Vyr.EntitySerializationTest.Player")
{
    type.Base<Vyr::Entity>();
    VYR_FIELD(Name);
}
VYR_REGISTER_TYPE(Saved::Backpack, "Vyr.EntitySerializationTest.Backpack")
{
    type.Base<Vyr::Entity>();
    VYR_FIELD(Slots);
}
VYR_REGISTER_TYPE(Saved::Pet, "Vyr.EntitySerializationTest.Pet")
{
    type.Base<Vyr::Entity>();
    VYR_FIELD(Age);
}
// Registered although it is not written with a parent: the refusal test names it in a `_t` and
// expects its full registered name in the message.
VYR_REGISTER_TYPE(Saved::Session, "Vyr.EntitySerializationTest.Session")
{
    type.Base<Vyr::Entity>();
}
VYR_REGISTER_TYPE(Saved::PlayerDeserialize, "Vyr.EntitySerializationTest.PlayerDeserialize")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(Saved::BackpackDeserialize, "Vyr.EntitySerializationTest.BackpackDeserialize")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}

namespace Vyr
{
namespace
{

using namespace EntitySerializationTest;

class EntitySerializationTest : public ::testing::Test
{
protected:
    // The `world` member is constructed before this body runs, so the event system already exists
    // when the types are added to it.
    EntitySerializationTest()
    {
        calls.clear();
        Testing::RuntimeWorld::Events().Add(AssemblyHelper::GetAssemblyTypes({&ModuleAssembly()}));
    }

    static Scene& Top() { return Testing::RuntimeWorld::TopScene(); }

    /// A player with a backpack component, a pet child and a session child.
    static Player* MakePlayer()
    {
        auto* player = Top().AddChildWithId<Player>(42);
        player->Name = "ann";
        player->AddComponent<Backpack>()->Slots = 12;
        player->AddChildWithId<Pet>(7)->Age = 3;
        static_cast<void>(player->AddChildWithId<Session>(8));
        return player;
    }

    // Narrows the deserializer's result to a Player without losing ownership: null comes back for
    // another type or for a null input.
    static std::unique_ptr<Player> Restore(std::unique_ptr<Object> object)
    {
        auto* player = dynamic_cast<Player*>(object.get());
        if (player != nullptr)
        {
            // Ownership is given up only after the cast has succeeded. On a failed cast `object`
            // keeps the entity and frees it on return.
            static_cast<void>(object.release());
        }
        return std::unique_ptr<Player>(player);
    }

    Testing::RuntimeWorld world;
};

TEST_F(EntitySerializationTest, AnEntityPrintsAsJsonWithItsSerialisableMembers)
{
    const Player* player = MakePlayer();
    const std::string json = player->ToString();
    EXPECT_EQ(json.front(), '{');
    EXPECT_NE(json.find(R"("_t" : "Player")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("_id" : 42)"), std::string::npos) << json;
    // Children and components are written as two separate arrays, "Children" and "C", each member
    // opening with its own type name.
    EXPECT_NE(json.find(R"("Children" : [ { "_t" : "Pet")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("C" : [ { "_t" : "Backpack")"), std::string::npos) << json;
    EXPECT_EQ(json.find("Session"), std::string::npos) << json;

    // Sets that are none are left out.
    const std::string bare = Top().AddChild<Pet>()->ToString();
    EXPECT_EQ(bare.find("Children"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("\"C\""), std::string::npos) << bare;
}

TEST_F(EntitySerializationTest, ABsonCopyIsRestoredWhenItJoinsATree)
{
    const std::vector<std::uint8_t> bytes = BsonHelper::Serialize(*MakePlayer());
    // `Restore` takes over the object, so the copy is freed with the test if an assertion ends it
    // before the copy joins the tree.
    std::unique_ptr<Player> restored = Restore(BsonHelper::Deserialize(TypeOf<Player>(), bytes));
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->IsCreated() || restored->IsNew());
    EXPECT_EQ(restored->Id(), 42);
    EXPECT_EQ(restored->Name, "ann");
    ASSERT_NE(restored->ChildrenDB(), nullptr);
    EXPECT_EQ(restored->ChildrenDB()->size(), 1U);
    // Reading the bytes runs no deserialize system; that waits until the copy has a parent in the
    // tree.
    EXPECT_TRUE(calls.empty());

    // The original leaves first: the copy takes its place under the same id.
    Top().RemoveChild(42);
    Player* attached = Top().AddChild(std::move(restored));
    EXPECT_EQ(attached->GetChild<Pet>(7)->Age, 3);
    // The session was left out of the bytes, so the copy has the pet under 7 but nothing under 8.
    EXPECT_EQ(attached->GetChild<Session>(8), nullptr);
    EXPECT_EQ(attached->GetComponent<Backpack>()->Slots, 12);
    EXPECT_NE(attached->GetComponent<Backpack>()->InstanceId(), 0);
    // The component comes before its owner, so a player's system can count on a backpack that is
    // already deserialized. The pet leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"backpack 12", "player ann"}));
}

TEST_F(EntitySerializationTest, ASetMemberThatIsNotSerialisableIsRefused)
{
    // The outer object carries no `_t`, since the caller passes Player as the type. The child
    // needs one, and it names a type that exists but may not be in the set.
    const std::string json =
        R"({ "_id" : 1, "Children" : [ { "_t" : "Session", "_id" : 2 } ], "Name" : "x" })";
    try
    {
        static_cast<void>(JsonHelper::FromJson(TypeOf<Player>(), json));
        FAIL() << "a Session was restored into the serialisable set";
    }
    catch (const FormatException& e)
    {
        // Compares just the end of the message, so the test does not depend on what the reader
        // puts in front of it.
        EXPECT_TRUE(e.Message().ends_with("not a serialisable entity: Vyr.EntitySerializationTest.Session"))
            << e.Message();
    }
}

}  // namespace
}  // namespace Vyr
