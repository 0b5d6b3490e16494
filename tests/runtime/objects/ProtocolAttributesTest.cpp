/*
 * Checks that message and config attributes attached at registration can be found in two ways. The
 * first asks a type's TypeInfo directly, with or without searching its base types. The second
 * hands a TypeMap to the event system, which indexes the types by attribute class and returns the
 * set for each. The small classes cover an own attribute, an inherited one and none at all.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Object.h"
#include "core/reflection/TypeMap.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/events/BaseAttribute.h"
#include "runtime/events/ConfigAttribute.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/MessageAttribute.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr::ProtocolAttributesTest
{

class LoginRequest : public Object
{
};

/// Carries no attribute of its own: it inherits its base's opcode.
class LoginRequestRetry : public LoginRequest
{
};

class ItemConfigCategory : public Object
{
};

class Plain : public Object
{
};

}  // namespace Vyr::ProtocolAttributesTest

VYR_DEFINE_ASSEMBLY("Vyr.ProtocolAttributesTest")

namespace Test = Vyr::ProtocolAttributesTest;

VYR_REGISTER_TYPE(Test::LoginRequest, "Vyr.ProtocolAttributesTest.LoginRequest")
{
    // The opcode is given as the 16-bit type explicitly, as a plain literal would be an int.
    type.Attribute<Vyr::MessageAttribute>(std::uint16_t{25002});
}
VYR_REGISTER_TYPE(Test::LoginRequestRetry, "Vyr.ProtocolAttributesTest.LoginRequestRetry")
{
    // Naming the base here is what lets the attribute lookup climb from the retry type to
    // LoginRequest.
    type.Base<Test::LoginRequest>();
}
VYR_REGISTER_TYPE(Test::ItemConfigCategory, "Vyr.ProtocolAttributesTest.ItemConfigCategory")
{
    type.Attribute<Vyr::ConfigAttribute>();
}
// Registered with an empty body, so the type is known but has neither attributes nor a registered
// base.
VYR_REGISTER_TYPE(Test::Plain, "Vyr.ProtocolAttributesTest.Plain") {}

namespace Vyr
{
namespace
{

using namespace ProtocolAttributesTest;

TEST(ProtocolAttributesTest, TheAttributesAreFoundThroughTheTypeInfo)
{
    const auto* message = TypeOf<LoginRequest>().GetAttribute<MessageAttribute>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Opcode, 25002);
    EXPECT_EQ(TypeOf<LoginRequest>().GetAttribute<ConfigAttribute>(), nullptr);

    const auto* inherited = TypeOf<LoginRequestRetry>().GetAttribute<MessageAttribute>();
    // The very same attribute object is returned, not a copy made for the derived type.
    EXPECT_EQ(inherited, message);
    // Passing false limits the search to the type itself, where nothing is attached.
    EXPECT_EQ(TypeOf<LoginRequestRetry>().GetAttribute<MessageAttribute>(false), nullptr);

    EXPECT_NE(TypeOf<ItemConfigCategory>().GetAttribute<ConfigAttribute>(), nullptr);
    EXPECT_EQ(TypeOf<ItemConfigCategory>().GetAttribute<MessageAttribute>(), nullptr);
    EXPECT_EQ(TypeOf<Plain>().GetAttribute<BaseAttribute>(), nullptr);
}

TEST(ProtocolAttributesTest, TheEventSystemListsTheClassesCarryingThem)
{
    // Kept alive for the whole test, because the event system is reached through a static accessor
    // rather than through this object.
    const Testing::RuntimeWorld world;
    TypeMap types;
    // The map holds just these four types, so the sets below cannot contain types registered by
    // other tests.
    for (const TypeInfo* type : {&TypeOf<LoginRequest>(), &TypeOf<LoginRequestRetry>(),
                                 &TypeOf<ItemConfigCategory>(), &TypeOf<Plain>()})
    {
        types.Set(*type);
    }
    EventSystem& events = Testing::RuntimeWorld::Events();
    // Has to come before the GetTypes calls, which read the index built from this map.
    events.Add(types);

    const auto& messages = events.GetTypes<MessageAttribute>();
    EXPECT_TRUE(messages.Contains(&TypeOf<LoginRequest>()));
    // Inheriting the attribute is enough to be listed, in line with the default lookup on
    // TypeInfo.
    EXPECT_TRUE(messages.Contains(&TypeOf<LoginRequestRetry>()));
    EXPECT_FALSE(messages.Contains(&TypeOf<ItemConfigCategory>()));
    const auto& configs = events.GetTypes<ConfigAttribute>();
    EXPECT_TRUE(configs.Contains(&TypeOf<ItemConfigCategory>()));
    EXPECT_FALSE(configs.Contains(&TypeOf<Plain>()));
    // Indexed under their own class, not under the base every indexed attribute shares.
    EXPECT_TRUE(events.GetTypes<BaseAttribute>().Empty());
}

}  // namespace
}  // namespace Vyr
