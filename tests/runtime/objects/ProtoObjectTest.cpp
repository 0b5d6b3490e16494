/*
 * Checks what a class gains by deriving from ProtoObject: a deep copy through Clone and a JSON
 * text through ToString. Both work on the fields registered for Row, and Clone then runs EndInit
 * on the copy to rebuild what is not registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"
#include "runtime/objects/ProtoObject.h"

namespace Vyr::ProtoObjectTest
{

/// A configuration row that builds a lookup after it was read.
class Row : public ProtoObject
{
public:
    std::string Id;
    std::vector<std::string> Words;
    std::size_t WordCount = 0;  // not serialized: rebuilt by EndInit
    // Not registered either, so a clone counts from 0 and shows just the calls made on itself.
    int endInits = 0;

    void EndInit() override
    {
        ++endInits;
        WordCount = Words.size();
    }
};

}  // namespace Vyr::ProtoObjectTest

VYR_DEFINE_ASSEMBLY("Vyr.ProtoObjectTest")

VYR_REGISTER_TYPE(Vyr::ProtoObjectTest::Row, "Vyr.ProtoObjectTest.Row")
{
    type.Base<Vyr::ProtoObject>();
    VYR_FIELD(Id, 1);
    VYR_FIELD(Words, 2);
}

namespace Vyr
{
namespace
{

using ProtoObjectTest::Row;

TEST(ProtoObjectTest, CloneIsAnIndependentCopyThatPassedThroughEndInit)
{
    Row row;
    row.Id = "a";
    row.Words = {"x", "y"};
    const auto copy = row.Clone();
    auto* cloned = dynamic_cast<Row*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, &row);
    EXPECT_EQ(cloned->Id, "a");
    EXPECT_EQ(cloned->Words, row.Words);
    // One call on the copy and none on the source. WordCount is 2 because EndInit ran after Words
    // had been filled.
    EXPECT_EQ(cloned->endInits, 1);
    EXPECT_EQ(cloned->WordCount, 2U);
    EXPECT_EQ(row.endInits, 0);

    // Changing the copy must leave the source alone, which would fail if the two shared the list.
    cloned->Words.emplace_back("z");
    cloned->Id = "b";
    EXPECT_EQ(row.Words.size(), 2U);
    EXPECT_EQ(row.Id, "a");
}

TEST(ProtoObjectTest, HooksOfTheBaseDoNothingAndTheTextIsJson)
{
    Row row;
    row.Id = "r";
    row.BeginInit();
    row.AfterEndInit();
    // The unregistered members are absent, and the type appears by its short name without the
    // namespace.
    EXPECT_EQ(row.ToString(), R"({ "_t" : "Row", "Id" : "r", "Words" : [  ] })");
    EXPECT_TRUE(TypeOf<Row>().IsSubclassOf(TypeOf<ProtoObject>()));
}

}  // namespace
}  // namespace Vyr
