/*
 * Checks that a type's key is non-zero, stable between calls and the same whether taken from the
 * template, a typeid or a type_index, while different types get different keys.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/reflection/TypeKey.h"

namespace Vyr
{
namespace
{

struct Left
{
};
struct Right
{
};

TEST(TypeKeyTest, OneKeyPerTypeAsTypeInfoComparesThem)
{
    const TypeKey::Value left = TypeKeyOf<Left>();
    EXPECT_NE(left, 0U);
    EXPECT_EQ(TypeKeyOf<Left>(), left) << "the same on every call";
    EXPECT_EQ(TypeKey::Of(typeid(Left)), left) << "the static and the lookup agree";
    // typeid drops references and top-level const, so const Left& yields the type_info of Left.
    EXPECT_EQ(TypeKey::Of(typeid(const Left&)), left) << "as typeid, qualifiers and references go";
    EXPECT_NE(TypeKeyOf<Right>(), left);
    EXPECT_EQ(TypeKey::Of(std::type_index(typeid(Left))), left) << "also by type_index";

    // A set drops duplicates, so six entries mean six distinct keys.
    std::set<TypeKey::Value> keys{TypeKeyOf<int>(),         TypeKeyOf<long>(),
                                  TypeKeyOf<std::string>(), TypeKeyOf<std::vector<int>>(),
                                  TypeKeyOf<Left>(),        TypeKeyOf<Right>()};
    EXPECT_EQ(keys.size(), 6U);
}

}  // namespace
}  // namespace Vyr
