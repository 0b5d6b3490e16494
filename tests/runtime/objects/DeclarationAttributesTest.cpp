/*
 * Checks the attributes that describe type declarations: which of them derive from BaseAttribute,
 * the names they are registered under, and what their constructors store. Lookups go through the
 * type registry as well as the C++ classes, so registration and inheritance have to agree. The
 * last case does the same for DisposeObject, created through its type information.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/reflection/TypeRegistry.h"
#include "runtime/objects/DeclarationAttributes.h"
#include "runtime/objects/DisposeObject.h"

namespace Vyr
{
namespace
{

TEST(DeclarationAttributesTest, OnlyEnableClassIsAnIndexedAttribute)
{
    const EnableClassAttribute enableClass;
    // Cast to Attribute first so that the dynamic_cast is a real check at run time, made the same
    // way as for the others in the loop below.
    EXPECT_NE(dynamic_cast<const BaseAttribute*>(static_cast<const Attribute*>(&enableClass)), nullptr);
    const ChildOfAttribute childOf;
    const ComponentOfAttribute componentOf;
    const EnableAccessEntiyChildAttribute accessChild;
    const EnableMethodAttribute enableMethod;
    const FriendOfAttribute friendOf(TypeRef::Of<Object>());
    const StaticFieldAttribute staticField;
    const UniqueIdAttribute uniqueId;
    // Pointers to the common base let a single loop examine attributes of different classes.
    const Attribute* others[] = {&childOf,  &componentOf, &accessChild, &enableMethod,
                                 &friendOf, &staticField, &uniqueId};
    for (const auto* attribute : others)
    {
        EXPECT_EQ(dynamic_cast<const BaseAttribute*>(attribute), nullptr) << typeid(*attribute).name();
    }
}

TEST(DeclarationAttributesTest, AttributesAreRegisteredUnderTheirSpelledNames)
{
    for (const char* name :
         {"Vyr.BaseAttribute", "Vyr.ChildOfAttribute", "Vyr.ComponentOfAttribute",
          "Vyr.EnableAccessEntiyChildAttribute", "Vyr.EnableClassAttribute", "Vyr.EnableMethodAttribute",
          "Vyr.FriendOfAttribute", "Vyr.StaticFieldAttribute", "Vyr.UniqueIdAttribute"})
    {
        EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;
    }
    // Repeats the distinction made by the C++ casts, this time on the registered base types.
    EXPECT_TRUE(TypeOf<EnableClassAttribute>().IsSubclassOf(TypeOf<BaseAttribute>()));
    EXPECT_FALSE(TypeOf<EnableMethodAttribute>().IsSubclassOf(TypeOf<BaseAttribute>()));
}

TEST(DeclarationAttributesTest, ConstructorArgumentsAreKept)
{
    // Without an argument no parent type is recorded, which callers must check before using it.
    EXPECT_FALSE(ChildOfAttribute().type.HasValue());
    EXPECT_EQ(ChildOfAttribute(TypeRef::Of<DisposeObject>()).type.Get(), &TypeOf<DisposeObject>());
    EXPECT_EQ(ComponentOfAttribute(TypeRef::Of<Object>()).Type.Get(), &TypeOf<Object>());
    EXPECT_EQ(FriendOfAttribute(TypeRef::Of<Object>()).Type.Get(), &TypeOf<Object>());

    // Without arguments the range spans every 32-bit value.
    const UniqueIdAttribute all;
    EXPECT_EQ(all.Min, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(all.Max, std::numeric_limits<std::int32_t>::max());
    const UniqueIdAttribute range(10, 20);
    EXPECT_EQ(range.Min, 10);
    EXPECT_EQ(range.Max, 20);
}

TEST(DeclarationAttributesTest, StaticFieldTellsAValueFromTheNewInstanceFlag)
{
    const StaticFieldAttribute none;
    EXPECT_FALSE(none.valueToAssign.has_value());
    EXPECT_FALSE(none.assignNewTypeInstance);

    // Zero is a real value and must not be mistaken for no value. The any_cast also requires it to
    // be stored as exactly int.
    const StaticFieldAttribute zero(0);
    EXPECT_EQ(std::any_cast<int>(zero.valueToAssign), 0);
    EXPECT_FALSE(zero.assignNewTypeInstance);

    // A bool argument sets the flag instead of being stored as a value, so valueToAssign stays
    // empty.
    const StaticFieldAttribute fresh(true);
    EXPECT_FALSE(fresh.valueToAssign.has_value());
    EXPECT_TRUE(fresh.assignNewTypeInstance);
}

TEST(DisposeObjectTest, HooksDoNothingAndTheTypeCanBeCreatedByName)
{
    const auto created = TypeOf<DisposeObject>().CreateInstance();
    // Borrowed from the created pointer, which keeps the instance alive until the test ends.
    auto* object = dynamic_cast<DisposeObject*>(created.get());
    ASSERT_NE(object, nullptr);
    object->BeginInit();
    object->EndInit();
    object->Dispose();
    EXPECT_TRUE(TypeOf<DisposeObject>().IsSubclassOf(TypeOf<Object>()));
}

}  // namespace
}  // namespace Vyr
