/*
 * Writes registered records as JSON, binary BSON and Protocol Buffers, reads them back and
 * compares values, exact text or exact bytes. The record types and their field numbers are
 * registered first. A table of member cases then sends each value through all three formats, and
 * separate tests cover class names, number ranges, malformed input, text encoding, nesting limits
 * and use from several threads. Expected texts and hand-written bytes depend on the order, names
 * and numbers of the registered fields, so a change to a registration has to be carried into them.
 * The failure tests for Protocol Buffers also put a recording log behind the logger, to see what
 * is reported before the exception leaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/io/MemoryStream.h"
#include "core/logging/Logger.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/BsonHelper.h"
#include "core/serialization/JsonHelper.h"
#include "core/serialization/ProtobufHelper.h"
#include "core/serialization/SerializeHelper.h"
#include "core/serialization/ValueCodec.h"
#include "tests/support/RecordingLog.h"

namespace Vyr::SerializationTest
{

// Written as its number: Fast appears as 7 in JSON, without its name.
enum class Mode : std::int32_t
{
    Off = 0,
    Fast = 7,
};

class Shape : public Object
{
public:
    std::int32_t Id = 0;
};

// Used behind a pointer to Shape, where the written class name is what lets a reader recreate the
// derived type.
class Circle : public Shape
{
public:
    double Radius = 0;
};

// As a plain member or list element it is written without a class name; as the root of a document
// it carries "_t".
class Inner : public Object
{
public:
    std::int32_t A = 0;
    std::optional<std::string> S;
};

/// One member of every kind the mapping supports.
class Sample : public Object
{
public:
    std::int32_t I32 = 0;
    std::int64_t I64 = 0;
    std::uint32_t U32 = 0;
    std::uint64_t U64 = 0;
    std::int16_t I16 = 0;
    double D = 0;
    float F = 0;
    bool B = false;
    std::string Text;
    std::optional<std::string> MaybeText;
    std::vector<std::int32_t> Ints;
    std::optional<std::vector<std::string>> MaybeList;
    Inner Nested;
    std::vector<Inner> Nesteds;
    std::map<std::string, std::int32_t> ByName;
    std::map<std::int64_t, std::string> ById;
    Mode M = Mode::Off;
    std::unique_ptr<Shape> Pointer;
    std::vector<std::uint8_t> Bytes;
    glm::vec3 V{0};
    // The glm::quat constructor takes w first, so this is the identity rotation. The quaternion
    // case uses the same order: glm::quat(0.5F, 1, 2, 3) is written with w 0.5 and x, y, z as 1,
    // 2, 3.
    glm::quat Q{1, 0, 0, 0};
    // Not zero on purpose of the checks: a field absent from the input leaves 5, while a written
    // zero must replace it.
    std::int32_t Defaulted = 5;
    std::int32_t NotInDocuments = 0;
};

class NotRegistered : public Object
{
};

}  // namespace Vyr::SerializationTest

VYR_DEFINE_ASSEMBLY("Vyr.SerializationTest")

using namespace Vyr::SerializationTest;

// The member name becomes the key in JSON and BSON, the number identifies the field in Protocol
// Buffers. Circle continues with 2, since an object of that class holds the fields of both
// classes.
VYR_REGISTER_TYPE(Shape, "Vyr.SerializationTest.Shape")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Id, 1);
}

VYR_REGISTER_TYPE(Circle, "Vyr.SerializationTest.Circle")
{
    type.Base<Shape>();
    VYR_FIELD(Radius, 2);
}

VYR_REGISTER_TYPE(Inner, "Vyr.SerializationTest.Inner")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(A, 1);
    VYR_FIELD(S, 2);
}

// The hand-written Protocol Buffers bytes use the numbers 1, 9, 11, 13 and 15, so those cannot
// change alone. Members are written in this order, and most expected texts end with a comma;
// Defaulted therefore has to stay behind the members that the cases set.
VYR_REGISTER_TYPE(Sample, "Vyr.SerializationTest.Sample")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(I32, 1);
    VYR_FIELD(I64, 2);
    VYR_FIELD(U32, 3);
    VYR_FIELD(U64, 4);
    VYR_FIELD(I16, 5);
    VYR_FIELD(D, 6);
    VYR_FIELD(F, 7);
    VYR_FIELD(B, 8);
    VYR_FIELD(Text, 9);
    VYR_FIELD(MaybeText, 10);
    VYR_FIELD(Ints, 11);
    VYR_FIELD(MaybeList, 12);
    VYR_FIELD(Nested, 13);
    VYR_FIELD(Nesteds, 14);
    VYR_FIELD(ByName, 15);
    VYR_FIELD(ById, 16);
    VYR_FIELD(M, 17);
    VYR_FIELD(Pointer, 18);
    VYR_FIELD(Bytes, 19);
    VYR_FIELD(V, 20);
    VYR_FIELD(Q, 21);
    VYR_FIELD(Defaulted, 22);
    // Left out when JSON is written and ignored when it is read, even if the text holds a value
    // for it.
    VYR_FIELD(NotInDocuments, 23, Vyr::FieldOptions::BsonIgnore);
}

namespace Vyr
{
namespace
{

using SerializationTest::Sample;

// A root object starts with its simple class name, without the namespace part.
std::string ExpectedPrefix()
{
    return R"({ "_t" : "Sample", )";
}

/// The JSON text of one member as written inside a Sample.
struct FidelityCase
{
    const char* name;
    // Runs on a default-constructed Sample. The null cases leave it empty because the default
    // already is the value under test.
    std::function<void(Sample&)> set;
    const char* expected;
    // Called three times per case, on the objects read from JSON, from binary BSON and from
    // Protocol Buffers. An ASSERT in it ends only this function, not the whole test.
    std::function<void(const Sample&)> check;
};

class FidelityTest : public testing::TestWithParam<FidelityCase>
{
};

TEST_P(FidelityTest, MemberIsWrittenAsExpectedAndReadBack)
{
    const auto& param = GetParam();
    Sample sample;
    param.set(sample);
    const auto json = JsonHelper::ToJson(sample);
    // rfind with position 0 can match only at the start, so this means "begins with" and does not
    // search the rest.
    EXPECT_EQ(json.rfind(ExpectedPrefix(), 0), 0U) << json;
    EXPECT_NE(json.find(param.expected), std::string::npos) << json;

    const auto back = JsonHelper::FromJson<Sample>(json);
    param.check(back);
    // Writing the copy again compares all written members, not just the one under test. It also
    // covers NaN, which is unequal to itself as a number but has one fixed text.
    EXPECT_EQ(JsonHelper::ToJson(back), json);

    // Binary BSON and Protocol Buffers carry the same fields.
    const auto bson = BsonHelper::Serialize(sample);
    const auto fromBson = BsonHelper::Deserialize<Sample>(bson);
    param.check(fromBson);
    const auto proto = ProtobufHelper::Serialize(sample);
    const auto fromProto =
        ProtobufHelper::Deserialize(TypeOf<Sample>(), proto, 0, static_cast<int>(proto.size()));
    // A cast to a reference throws std::bad_cast if the reader made an object of another class, so
    // a wrong type cannot go unnoticed.
    param.check(dynamic_cast<const Sample&>(*fromProto));
}

// The values sit at edges. 9007199254740993 is 2^53 + 1, the first whole number a double cannot
// hold; passed through a double it would come back one lower. A whole double keeps its ".0" so
// that it reads back as a double, and 0.1 is written with 20 significant digits, enough to restore
// the same bits. NaN and the infinities have no JSON number form and are wrapped in $numberDouble.
const FidelityCase fidelityCases[] = {
    {"Int32", [](Sample& s) { s.I32 = -42; }, R"("I32" : -42,)",
     [](const Sample& s) { EXPECT_EQ(s.I32, -42); }},
    {"Int64BeyondDoublePrecision", [](Sample& s) { s.I64 = 9007199254740993; },
     R"("I64" : 9007199254740993,)", [](const Sample& s) { EXPECT_EQ(s.I64, 9007199254740993); }},
    {"Int64Min", [](Sample& s) { s.I64 = std::numeric_limits<std::int64_t>::min(); },
     R"("I64" : -9223372036854775808,)",
     [](const Sample& s) { EXPECT_EQ(s.I64, std::numeric_limits<std::int64_t>::min()); }},
    {"UInt32Max", [](Sample& s) { s.U32 = 4294967295U; }, R"("U32" : 4294967295,)",
     [](const Sample& s) { EXPECT_EQ(s.U32, 4294967295U); }},
    {"UInt64", [](Sample& s) { s.U64 = 1234567890123ULL; }, R"("U64" : 1234567890123,)",
     [](const Sample& s) { EXPECT_EQ(s.U64, 1234567890123ULL); }},
    {"Int16", [](Sample& s) { s.I16 = -300; }, R"("I16" : -300,)",
     [](const Sample& s) { EXPECT_EQ(s.I16, -300); }},
    {"WholeDouble", [](Sample& s) { s.D = 3; }, R"("D" : 3.0,)",
     [](const Sample& s) { EXPECT_EQ(s.D, 3.0); }},
    {"FractionalDouble", [](Sample& s) { s.D = 0.1; }, R"("D" : 0.10000000000000000555,)",
     [](const Sample& s) { EXPECT_EQ(s.D, 0.1); }},
    {"NaN", [](Sample& s) { s.D = std::nan(""); }, R"("D" : { "$numberDouble" : "NaN" })",
     [](const Sample& s) { EXPECT_TRUE(std::isnan(s.D)); }},
    {"Infinity", [](Sample& s) { s.D = std::numeric_limits<double>::infinity(); },
     R"("D" : { "$numberDouble" : "Infinity" })", [](const Sample& s) { EXPECT_EQ(s.D, HUGE_VAL); }},
    {"NegativeInfinity", [](Sample& s) { s.D = -std::numeric_limits<double>::infinity(); },
     R"("D" : { "$numberDouble" : "-Infinity" })", [](const Sample& s) { EXPECT_EQ(s.D, -HUGE_VAL); }},
    {"Float", [](Sample& s) { s.F = 1.5F; }, R"("F" : 1.5,)", [](const Sample& s) { EXPECT_EQ(s.F, 1.5F); }},
    {"Boolean", [](Sample& s) { s.B = true; }, R"("B" : true,)", [](const Sample& s) { EXPECT_TRUE(s.B); }},
    {"Utf8Text", [](Sample& s) { s.Text = "中文 \"q\"\n"; }, R"("Text" : "中文 \"q\"\n",)",
     [](const Sample& s) { EXPECT_EQ(s.Text, "中文 \"q\"\n"); }},
    {"NullString", [](Sample&) {}, R"("MaybeText" : null,)",
     [](const Sample& s) { EXPECT_FALSE(s.MaybeText.has_value()); }},
    {"EmptyString", [](Sample& s) { s.MaybeText = ""; }, R"("MaybeText" : "",)",
     [](const Sample& s) { EXPECT_EQ(s.MaybeText, std::optional<std::string>("")); }},
    {"IntArray",
     [](Sample& s) {
         s.Ints = {1, 2, 3};
     },
     R"("Ints" : [ 1, 2, 3 ],)",
     [](const Sample& s) {
         EXPECT_EQ(s.Ints, (std::vector<std::int32_t>{1, 2, 3}));
     }},
    {"NullArray", [](Sample&) {}, R"("MaybeList" : null,)",
     [](const Sample& s) { EXPECT_FALSE(s.MaybeList.has_value()); }},
    {"StringArray",
     [](Sample& s) {
         // The empty string stays in the list as an element of its own, distinct from null.
         s.MaybeList = std::vector<std::string>{"a", ""};
     },
     R"("MaybeList" : [ "a", "" ],)",
     [](const Sample& s) {
         EXPECT_EQ(s.MaybeList, (std::vector<std::string>{"a", ""}));
     }},
    {"NestedRecord",
     [](Sample& s)
     {
         s.Nested.A = 9;
         s.Nested.S = "n";
     },
     R"("Nested" : { "A" : 9, "S" : "n" },)",
     [](const Sample& s)
     {
         EXPECT_EQ(s.Nested.A, 9);
         EXPECT_EQ(s.Nested.S, "n");
     }},
    {"RecordArray",
     [](Sample& s)
     {
         s.Nesteds.resize(2);
         // Only the second element is changed. The first shows that default elements are written
         // in full, with A as 0 and S as null.
         s.Nesteds[1].A = 2;
     },
     R"("Nesteds" : [ { "A" : 0, "S" : null }, { "A" : 2, "S" : null } ],)",
     [](const Sample& s)
     {
         // Stops here on a wrong size, because the next line would otherwise index past the end.
         ASSERT_EQ(s.Nesteds.size(), 2U);
         EXPECT_EQ(s.Nesteds[1].A, 2);
     }},
    {"StringKeyedMap",
     [](Sample& s) {
         s.ByName = {{"one", 1}, {"two", 2}};
     },
     R"("ByName" : { "one" : 1, "two" : 2 },)",
     [](const Sample& s) {
         EXPECT_EQ(s.ByName, (std::map<std::string, std::int32_t>{{"one", 1}, {"two", 2}}));
     }},
    {"IntegerKeyedMap",
     [](Sample& s) {
         // JSON keys can only be strings, so a map with integer keys is written as a list of [key,
         // value] pairs, while string keys become an ordinary object.
         s.ById = {{5, "five"}};
     },
     R"("ById" : [ [ 5, "five" ] ],)",
     [](const Sample& s) {
         EXPECT_EQ(s.ById, (std::map<std::int64_t, std::string>{{5, "five"}}));
     }},
    {"Enum", [](Sample& s) { s.M = SerializationTest::Mode::Fast; }, R"("M" : 7,)",
     [](const Sample& s) { EXPECT_EQ(s.M, SerializationTest::Mode::Fast); }},
    {"NullPointer", [](Sample&) {}, R"("Pointer" : null,)",
     [](const Sample& s) { EXPECT_EQ(s.Pointer, nullptr); }},
    {"PointerOfTheDeclaredType",
     [](Sample& s)
     {
         // The object has exactly the declared class, so no "_t" is written; a reader falls back
         // to the declared type.
         s.Pointer = std::make_unique<SerializationTest::Shape>();
         s.Pointer->Id = 4;
     },
     R"("Pointer" : { "Id" : 4 },)",
     [](const Sample& s)
     {
         ASSERT_NE(s.Pointer, nullptr);
         // typeid looks at the dynamic type through this reference, so a class derived from Shape
         // would fail the comparison.
         const SerializationTest::Shape& shape = *s.Pointer;
         EXPECT_EQ(typeid(shape), typeid(SerializationTest::Shape));
         EXPECT_EQ(s.Pointer->Id, 4);
     }},
    {"Bytes",
     [](Sample& s) {
         // The bytes 00 01 FF split into the six-bit groups 0, 0, 7 and 63, which base64 writes as
         // AAH/. Three bytes fill four characters exactly, so there is no padding.
         s.Bytes = {0, 1, 255};
     },
     R"("Bytes" : { "$binary" : { "base64" : "AAH/", "subType" : "00" } },)",
     [](const Sample& s) {
         EXPECT_EQ(s.Bytes, (std::vector<std::uint8_t>{0, 1, 255}));
     }},
    {"Vector",
     [](Sample& s) {
         s.V = {1, 2.5F, -3};
     },
     R"("V" : { "x" : 1.0, "y" : 2.5, "z" : -3.0 },)",
     [](const Sample& s) { EXPECT_EQ(s.V, glm::vec3(1, 2.5F, -3)); }},
    {"Quaternion", [](Sample& s) { s.Q = glm::quat(0.5F, 1, 2, 3); },
     R"("Q" : { "value" : { "x" : 1.0, "y" : 2.0, "z" : 3.0, "w" : 0.5 } },)",
     [](const Sample& s) { EXPECT_EQ(s.Q, glm::quat(0.5F, 1, 2, 3)); }},
};

// The case names become part of the test names. GoogleTest requires them to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Members, FidelityTest, testing::ValuesIn(fidelityCases),
                         [](const testing::TestParamInfo<FidelityCase>& info) { return info.param.name; });

TEST(JsonHelperTest, DerivedObjectsBehindPointersCarryTheirClassName)
{
    Sample sample;
    auto circle = std::make_unique<SerializationTest::Circle>();
    circle->Id = 1;
    circle->Radius = 2.5;
    sample.Pointer = std::move(circle);
    const auto json = JsonHelper::ToJson(sample);
    // "_t" appears because Circle differs from the declared Shape. The inherited Id comes before
    // Circle's own Radius.
    EXPECT_NE(json.find(R"("Pointer" : { "_t" : "Circle", "Id" : 1, "Radius" : 2.5 })"), std::string::npos)
        << json;

    const auto back = JsonHelper::FromJson<Sample>(json);
    const auto* read = dynamic_cast<const SerializationTest::Circle*>(back.Pointer.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Radius, 2.5);

    // Protocol Buffers have no class names: writing such a member fails rather than losing data.
    EXPECT_THROW((void)ProtobufHelper::Serialize(sample), NotSupportedException);
}

// A class name in the text overrides the requested type, but only towards a class derived from it:
// Inner is no Shape and is refused. Object is abstract, so text without a class name gives nothing
// to create.
TEST(JsonHelperTest, ReadingByTypeFollowsTheDiscriminator)
{
    const auto object =
        JsonHelper::FromJson(TypeOf<SerializationTest::Shape>(), R"({"_t":"Circle","Radius":4})");
    const auto* circle = dynamic_cast<const SerializationTest::Circle*>(object.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Radius, 4);

    EXPECT_THROW((void)JsonHelper::FromJson(TypeOf<SerializationTest::Shape>(), R"({"_t":"Inner"})"),
                 FormatException);
    EXPECT_THROW((void)JsonHelper::FromJson(TypeOf<Object>(), R"({"A":1})"), NotSupportedException);
}

TEST(JsonHelperTest, UnknownMembersAreSkippedAndAbsentOnesKeepDefaults)
{
    // Extra is skipped with everything nested in it, and reading goes on with the members after
    // it. NotInDocuments is treated like an unknown name, so the 9 is dropped.
    const auto sample = JsonHelper::FromJson<Sample>(
        R"({"Extra":{"deep":[1,{"x":null}]},"I32":3,"Another":"x","NotInDocuments":9})");
    EXPECT_EQ(sample.I32, 3);
    EXPECT_EQ(sample.Defaulted, 5);
    EXPECT_EQ(sample.NotInDocuments, 0);
    EXPECT_EQ(JsonHelper::ToJson(sample).find("NotInDocuments"), std::string::npos);
}

// A number is accepted when the target can hold it exactly: 5.0 fits an int, 5.5 does not. 40000
// is past the int16 limit of 32767, and 3000000000 past the int32 limit of 2147483647. The largest
// uint64 is refused too, as BSON integers are signed and end at 2^63 - 1. Kinds are not mixed
// either: "5" is no number and 1 is no boolean.
TEST(JsonHelperTest, NumbersConvertOnlyWithoutLoss)
{
    EXPECT_EQ(JsonHelper::FromJson<Sample>(R"({"I32":5.0})").I32, 5);
    EXPECT_EQ(JsonHelper::FromJson<Sample>(R"({"D":5})").D, 5.0);
    EXPECT_EQ(JsonHelper::FromJson<Sample>(R"({"I64":2147483648})").I64, 2147483648);
    EXPECT_EQ(JsonHelper::FromJson<Sample>(R"({"M":7})").M, SerializationTest::Mode::Fast);
    for (const char* bad :
         {R"({"I32":5.5})", R"({"I32":3000000000})", R"({"U32":-1})", R"({"I16":40000})", R"({"I32":"5"})",
          R"({"B":1})", R"({"Text":5})", R"({"Ints":{}})", R"({"Nested":[]})", R"({"ById":[[1]]})",
          R"({"I64":1e300})", R"({"U64":-1})", R"({"U64":18446744073709551615})"})
    {
        EXPECT_THROW((void)JsonHelper::FromJson<Sample>(bad), Exception) << bad;
    }
}

TEST(JsonHelperTest, TypedReadFailuresQuoteTheTextThenTheFailure)
{
    try
    {
        (void)JsonHelper::FromJson<Sample>("{");
        // FAIL records the failure and returns, by default without throwing, so the catch below
        // does not swallow it.
        FAIL();
    }
    catch (const Exception& e)
    {
        // The typed form wraps the failure in the plain base exception. Its message is the input
        // text, a line break and the original failure, which also stays reachable as the inner
        // exception.
        EXPECT_EQ(e.TypeName(), "Vyr.Exception");
        EXPECT_EQ(e.Message().rfind("{\nVyr.FormatException: ", 0), 0U) << e.Message();
        EXPECT_NE(e.InnerException(), nullptr);
    }
    try
    {
        (void)JsonHelper::FromJson<Sample>(R"({"I32":"x"})");
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_NE(e.Message().find(
                      "An error occurred while deserializing the I32 field of class "
                      "Vyr.SerializationTest.Sample: Cannot deserialize a 'Int32' from BsonType 'String'."),
                  std::string::npos)
            << e.Message();
    }
    // A failure after the parser has outgrown the document's inline storage.
    std::string longText = R"({"Ints":[)";
    // Each int32 element takes at least 7 bytes in BSON: type, key digit, terminator and four for
    // the value. 200 of them exceed 1400 bytes before the bare x stops the parser.
    for (int i = 0; i < 200; ++i)
    {
        longText += std::to_string(i) + ",";
    }
    longText += "x]}";
    EXPECT_THROW((void)JsonHelper::FromJson<Sample>(longText), Exception);

    // The untyped form lets the failure through as it is.
    EXPECT_THROW((void)JsonHelper::FromJson(TypeOf<Sample>(), "{"), FormatException);
}

// Text after the document, a document that is an array, and nesting past the parser's depth are
// refused as clearly as any other text that does not fit the record.
TEST(JsonHelperTest, OnlyOneDocumentIsRead)
{
    for (const char* bad : {R"({"I32":1}{"I32":2})", R"({"I32":1} {"I32":2} )", R"({"I32":1}{"I32":)",
                            "[1,2]", " \n[ ]", "[{\"I32\":1}]"})
    {
        EXPECT_THROW((void)JsonHelper::FromJson<Sample>(bad), Exception) << bad;
        EXPECT_THROW((void)JsonHelper::FromJson(TypeOf<Sample>(), bad), FormatException) << bad;
    }
    // White space before and after the single document is no second document.
    EXPECT_EQ(JsonHelper::FromJson<Sample>(" {\"I32\":1} \r\n\t").I32, 1);
    try
    {
        (void)JsonHelper::FromJson(TypeOf<Sample>(), R"({"I32":1}{"I32":2})");
        FAIL();
    }
    catch (const FormatException& e)
    {
        EXPECT_EQ(e.Message(), "The JSON text holds a second document after the first.");
    }
}

TEST(JsonHelperTest, NestingPastTheReadersLimitNamesTheLimit)
{
    // The outer object counts as the first level, so levels - 1 arrays follow: nested(98) is one
    // object around 97 arrays and is just accepted, while nested(99) is one too deep. The nesting
    // sits in an unknown member, so the limit holds for skipped data as well.
    const auto nested = [](int levels)
    {
        std::string text = R"({"I32":1,"Extra":)";
        text += std::string(static_cast<std::size_t>(levels - 1), '[') + "0" +
                std::string(static_cast<std::size_t>(levels - 1), ']') + "}";
        return text;
    };
    EXPECT_EQ(JsonHelper::FromJson<Sample>(nested(98)).I32, 1);
    try
    {
        (void)JsonHelper::FromJson(TypeOf<Sample>(), nested(99));
        FAIL();
    }
    catch (const FormatException& e)
    {
        EXPECT_EQ(e.Message(),
                  "The JSON text nests objects and arrays more than 98 levels deep, the reader's limit.");
    }
    // Brackets inside strings are text, not nesting.
    EXPECT_THROW((void)JsonHelper::FromJson(TypeOf<Sample>(), nested(99).substr(0, 200) + "\"[[[\""),
                 FormatException);
}

TEST(JsonHelperTest, ObjectsPrintAsJsonAndUnregisteredOnesFail)
{
    SerializationTest::Inner inner;
    inner.A = 1;
    // ToString writes the same relaxed JSON as JsonHelper, including the class name of the root.
    EXPECT_EQ(inner.ToString(), R"({ "_t" : "Inner", "A" : 1, "S" : null })");
    EXPECT_THROW((void)SerializationTest::NotRegistered().ToString(), InvalidOperationException);
    Sample sample;
    // The byte 0xFF never occurs in UTF-8. It is refused on writing, so no document is produced
    // that the reader would reject.
    sample.Text = "\xff";
    EXPECT_THROW((void)JsonHelper::ToJson(sample), FormatException);
    Sample huge;
    // 2^64 - 1 has no place in a signed 64-bit BSON integer. Writing fails instead of storing it
    // as a negative number.
    huge.U64 = std::numeric_limits<std::uint64_t>::max();
    EXPECT_THROW((void)JsonHelper::ToJson(huge), ArgumentOutOfRangeException);
}

TEST(JsonHelperTest, OtherOutputModes)
{
    SerializationTest::Inner inner;
    inner.A = 1;
    // Canonical mode names the type of each number, here $numberInt. The default is the relaxed
    // mode, which is why the other tests see plain numbers.
    EXPECT_EQ(BsonHelper::ToJson(inner, {JsonOutputMode::CanonicalExtendedJson}),
              R"({ "_t" : "Inner", "A" : { "$numberInt" : "1" }, "S" : null })");
    EXPECT_THROW((void)BsonHelper::ToJson(inner, {JsonOutputMode::Shell}), NotSupportedException);
    EXPECT_EQ(BsonHelper::defaultSettings.OutputMode, JsonOutputMode::RelaxedExtendedJson);
}

TEST(BsonHelperTest, BinaryDocumentsRoundTripThroughBytesSlicesAndStreams)
{
    SerializationTest::Inner inner;
    inner.A = 77;
    inner.S = "s";
    const auto bytes = BsonHelper::Serialize(inner);

    const auto back = BsonHelper::Deserialize(TypeOf<SerializationTest::Inner>(), bytes);
    EXPECT_EQ(dynamic_cast<const SerializationTest::Inner&>(*back).A, 77);

    // Filler before and after the document shows that offset and length are respected: reading
    // starts at byte 3 and must leave the last byte alone.
    std::vector<std::uint8_t> padded(3, 0xEE);
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    padded.push_back(0xEE);
    EXPECT_EQ(BsonHelper::Deserialize<SerializationTest::Inner>(padded, 3, static_cast<int>(bytes.size())).S,
              "s");

    MemoryStream stream;
    BsonHelper::Serialize(inner, stream);
    BsonHelper::Serialize(inner, stream);
    // Writing leaves the position behind the second document, so it goes back to the start before
    // reading.
    stream.SetPosition(0);
    // A BSON document begins with its own length, so the first read can stop exactly where the
    // second document starts. A third read finds no data left and throws.
    for (int i = 0; i < 2; ++i)
    {
        const auto fromStream = BsonHelper::Deserialize(TypeOf<SerializationTest::Inner>(), stream);
        EXPECT_EQ(dynamic_cast<const SerializationTest::Inner&>(*fromStream).A, 77);
    }
    EXPECT_THROW((void)BsonHelper::Deserialize(TypeOf<SerializationTest::Inner>(), stream), Exception);
}

TEST(BsonHelperTest, BadBytesFailWithTheTypesSimpleName)
{
    // The length field says 0x13, or 19, which matches the real size, so the fault lies further
    // in. Type 0x10 announces an int32, but the key runs on to the final zero byte and leaves
    // nothing for the value.
    const std::vector<std::uint8_t> noise = {0x13, 0x00, 0x00, 0x00, 0x10, 0x41, 0xff, 0x01, 0x02, 0x03,
                                             0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x00};
    // The other two inputs fail at the length itself: one is empty, and the six bytes 1 to 6
    // announce 0x04030201, about 67 million.
    for (const auto& bytes :
         {noise, std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}})
    {
        try
        {
            (void)BsonHelper::Deserialize(TypeOf<Sample>(), bytes);
            FAIL();
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), "from bson error: Sample");
            EXPECT_NE(e.InnerException(), nullptr);
        }
    }
    // An impossible range is the caller's mistake, not bad data: 5 + 100 is past the 19 bytes, and
    // the exception arrives without the "from bson error" wrapping.
    EXPECT_THROW((void)BsonHelper::Deserialize<Sample>(noise, 5, 100), ArgumentOutOfRangeException);
}

// libbson's own check lets text that is not UTF-8 through in string values: such a document is
// refused on reading, at any depth, instead of reaching the record and failing when written.
TEST(BsonHelperTest, StringsThatAreNotUtf8AreRefused)
{
    using Place = std::function<void(bson_t*, const std::string&)>;
    const std::pair<const char*, Place> places[] = {
        {"member", [](bson_t* d, const std::string& t) { BSON_APPEND_UTF8(d, "Text", t.c_str()); }},
        {"nested record",
         [](bson_t* d, const std::string& t)
         {
             bson_t child;
             BSON_APPEND_DOCUMENT_BEGIN(d, "Nested", &child);
             BSON_APPEND_UTF8(&child, "S", t.c_str());
             bson_append_document_end(d, &child);
         }},
        {"list element",
         [](bson_t* d, const std::string& t)
         {
             bson_t child;
             BSON_APPEND_ARRAY_BEGIN(d, "MaybeList", &child);
             // A valid element goes first, so a check that looked only at the start of a list
             // would miss the second one.
             BSON_APPEND_UTF8(&child, "0", "fine");
             BSON_APPEND_UTF8(&child, "1", t.c_str());
             bson_append_array_end(d, &child);
         }},
        {"member the record lacks",
         [](bson_t* d, const std::string& t) { BSON_APPEND_UTF8(d, "Extra", t.c_str()); }},
    };
    // One text for each way of being invalid: a byte UTF-8 never uses, an overlong form of "/",
    // the surrogate U+D800, a sequence cut after its first byte, and U+110000, just above the
    // highest code point.
    for (const std::string bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "ok\xc3", "\xf4\x90\x80\x80"})
    {
        for (const auto& [where, place] : places)
        {
            bson_t document = BSON_INITIALIZER;
            place(&document, bad);
            // The span points into the memory of the document, so bson_destroy has to wait until
            // reading is over.
            const std::span<const std::uint8_t> bytes(bson_get_data(&document), document.len);
            try
            {
                (void)BsonHelper::Deserialize(TypeOf<Sample>(), bytes);
                // Records the failure and continues. FAIL would return from the test, skipping
                // bson_destroy and the remaining combinations.
                ADD_FAILURE() << where;
            }
            catch (const Exception& e)
            {
                EXPECT_EQ(e.Message(), "from bson error: Sample") << where;
                // The outer message is the same for each kind of bad input, so the inner exception
                // is rethrown to see that the cause was the text format.
                EXPECT_THROW(std::rethrow_exception(e.InnerException()), FormatException) << where;
            }
            bson_destroy(&document);
        }
    }
    Sample sample;
    // The explicit length of 12 keeps the zero byte in the middle; without it the string would end
    // after 6 bytes. Zero bytes, two-byte and four-byte characters are valid text and must
    // survive.
    sample.Text = std::string("caf\xc3\xa9 \0 \xf0\x9f\x98\x80", 12);
    EXPECT_EQ(BsonHelper::Deserialize<Sample>(BsonHelper::Serialize(sample)).Text, sample.Text);
}

TEST(BsonHelperTest, CloneMakesAnEqualButDistinctGraph)
{
    Sample sample;
    sample.Nesteds.resize(1);
    sample.Nesteds[0].S = "x";
    // A derived object behind the base pointer: the copy must own a new Circle, neither sharing
    // the original nor reducing it to a Shape.
    sample.Pointer = std::make_unique<SerializationTest::Circle>();
    const auto copy = BsonHelper::Clone(sample);
    EXPECT_EQ(JsonHelper::ToJson(copy), JsonHelper::ToJson(sample));
    EXPECT_NE(copy.Pointer.get(), sample.Pointer.get());
    EXPECT_NE(dynamic_cast<const SerializationTest::Circle*>(copy.Pointer.get()), nullptr);
}

TEST(BsonHelperTest, InitPreparesEveryTypeAndStructsNeedARegistration)
{
    BsonHelper::Init();
    BsonHelper::RegisterStruct<glm::vec2>();
    BsonHelper::RegisterStruct<SerializationTest::Inner>();
    // A local type that no registration mentions, so registering it as a struct has to fail.
    struct Unknown
    {
    };
    EXPECT_THROW(BsonHelper::RegisterStruct<Unknown>(), InvalidOperationException);
}

TEST(ProtobufHelperTest, AFourComponentVectorUsesFieldNumbersOneToFour)
{
    const glm::vec4 vector(1, 2, 3, 4);
    const auto bytes = ProtobufHelper::Serialize(vector);
    // Four components of 5 bytes each: one for the tag and four for the float. A tag is the field
    // number times 8 plus the wire type, 5 for fixed32, so fields 1 to 4 give 0x0D, 0x15, 0x1D and
    // 0x25.
    ASSERT_EQ(bytes.size(), 20U);
    EXPECT_EQ(bytes[0], 0x0D);  // field 1, fixed32
    EXPECT_EQ(bytes[5], 0x15);
    EXPECT_EQ(bytes[10], 0x1D);
    EXPECT_EQ(bytes[15], 0x25);
    EXPECT_EQ(ProtobufHelper::Deserialize<glm::vec4>(bytes), vector);

    const glm::ivec3 ints(-1, 0, 7);
    // Covers a negative and a zero component.
    EXPECT_EQ(ProtobufHelper::Deserialize<glm::ivec3>(ProtobufHelper::Serialize(ints)), ints);
    const glm::quat rotation(0.5F, 0.1F, 0.2F, 0.3F);
    const auto quaternionBytes = ProtobufHelper::Serialize(rotation);
    EXPECT_EQ(quaternionBytes[0], 0x0A);  // field 1, the nested vector
    EXPECT_EQ(ProtobufHelper::Deserialize<glm::quat>(quaternionBytes), rotation);
}

TEST(ProtobufHelperTest, DefaultsAreWrittenSoConstructorValuesDoNotComeBack)
{
    Sample sample;
    // Zero is the value a writer might leave out as a default. The reader starts from a new
    // Sample, where an absent field would leave the 5 of the initialiser.
    sample.Defaulted = 0;
    const auto bytes = SerializeHelper::Serialize(sample);
    const auto back =
        SerializeHelper::Deserialize(TypeOf<Sample>(), bytes, 0, static_cast<int>(bytes.size()));
    EXPECT_EQ(dynamic_cast<const Sample&>(*back).Defaulted, 0);
    EXPECT_EQ(dynamic_cast<const Sample&>(*back).NotInDocuments, 0);
}

TEST(ProtobufHelperTest, UnknownFieldsAreSkippedAndPackedScalarsAccepted)
{
    // field 99 varint 1, field 11 packed [1, 2], field 1 varint 150
    const std::vector<std::uint8_t> bytes = {0x98, 0x06, 0x01, 0x5A, 0x02, 0x01, 0x02, 0x08, 0x96, 0x01};
    // The tag bytes 98 06 decode to 24 + 6 * 128 = 792, which is 99 * 8 with wire type 0. 5A is 11
    // * 8 + 2, a length-delimited field, and 96 01 is 22 + 128 = 150. Field 1 comes last here, so
    // fields need not arrive in ascending order.
    const auto back = ProtobufHelper::Deserialize(TypeOf<Sample>(), bytes, 0, static_cast<int>(bytes.size()));
    const auto& sample = dynamic_cast<const Sample&>(*back);
    EXPECT_EQ(sample.I32, 150);
    EXPECT_EQ(sample.Ints, (std::vector<std::int32_t>{1, 2}));
}

// Puts a recording sink behind the logger for the length of one test. GoogleTest builds a new
// fixture object for each test, so the recorded entries start empty, and TearDown takes the logger
// away again for the tests that follow.
class ProtobufFailureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        logger.Register();
        logger.SetILog(sink);
    }
    void TearDown() override { logger.Destroy(); }

    Logger logger;
    std::shared_ptr<Testing::RecordingLog> sink = std::make_shared<Testing::RecordingLog>();
};

TEST_F(ProtobufFailureTest, BadDataIsLoggedWithTheTypeNameAndRethrown)
{
    // The first five inputs are a tag without its value, a length of 5 with one byte left, a
    // fixed32 cut after one byte, the invalid field number 0, and a nested record that announces
    // two bytes but has one.
    for (const auto& bytes :
         {std::vector<std::uint8_t>{0x08}, std::vector<std::uint8_t>{0x0A, 0x05, 0x01},
          std::vector<std::uint8_t>{0x0D, 0x01}, std::vector<std::uint8_t>{0x00},
          std::vector<std::uint8_t>{0x6A, 0x02, 0x08},
          // field 11 packed, its length past the end of the data: cut to
          // the end it would read as an empty list
          std::vector<std::uint8_t>{0x5A, 0x05},
          // the same with a nine-byte length whose low 32 bits are negative
          std::vector<std::uint8_t>{0x5A, 0xCE, 0xFE, 0xFE, 0x8A, 0xBB, 0xB1, 0xAA, 0x8D, 0x6D}})
    {
        EXPECT_THROW(
            (void)ProtobufHelper::Deserialize(TypeOf<Sample>(), bytes, 0, static_cast<int>(bytes.size())),
            FormatException);
    }
    const auto entries = sink->Entries();
    // Seven inputs give seven entries: each failure is logged exactly once, although the exception
    // is also passed on.
    ASSERT_EQ(entries.size(), 7U);
    for (const auto& entry : entries)
    {
        EXPECT_EQ(entry.Text.rfind("Vyr.SerializationTest.Sample Vyr.FormatException: ", 0), 0U)
            << entry.Text;
    }
}

TEST_F(ProtobufFailureTest, StringFieldsThatAreNotUtf8AreRefused)
{
    // field 9 (Text) "\xff"; field 15 (ByName) an entry whose key is "\xff"; field 13 (Nested)
    // whose field 2 (S) is "\xc0\xaf".
    for (const auto& bytes : {std::vector<std::uint8_t>{0x4A, 0x01, 0xFF},
                              std::vector<std::uint8_t>{0x7A, 0x05, 0x0A, 0x01, 0xFF, 0x10, 0x01},
                              std::vector<std::uint8_t>{0x6A, 0x04, 0x12, 0x02, 0xC0, 0xAF}})
    {
        EXPECT_THROW(
            (void)ProtobufHelper::Deserialize(TypeOf<Sample>(), bytes, 0, static_cast<int>(bytes.size())),
            FormatException);
    }
    // The two bytes C3 A9 are a valid character in the same field 9, so the refusals above concern
    // the encoding and not the field.
    const std::vector<std::uint8_t> good = {0x4A, 0x02, 0xC3, 0xA9};
    const auto back = ProtobufHelper::Deserialize(TypeOf<Sample>(), good, 0, static_cast<int>(good.size()));
    EXPECT_EQ(dynamic_cast<const Sample&>(*back).Text, "\xc3\xa9");
}

TEST(ProtobufHelperTest, DeeplyNestedInputIsRefused)
{
    // Inner pointers do not nest, but unknown length-delimited fields are only skipped; a chain
    // of nested records beyond the recursion budget must fail cleanly.
    std::vector<std::uint8_t> bytes;
    // Each round puts the tag of field 13 and a length in front of what is there, so the data
    // grows from the inside out to 400 bytes. The length is limited to 127, the largest that fits
    // one varint byte; it equals the real size up to the 64th round and stays at 127 afterwards.
    for (int i = 0; i < 200; ++i)
    {
        bytes.insert(bytes.begin(),
                     {0x6A, static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), 127))});
    }
    EXPECT_THROW(
        (void)ProtobufHelper::Deserialize(TypeOf<Sample>(), bytes, 0, static_cast<int>(bytes.size())),
        Exception);
}

TEST(ProtobufHelperThreadTest, WorkersShareTheHelper)
{
    std::vector<std::thread> workers;
    // The workers only count matches; the comparison happens in the main thread after all have
    // been joined.
    std::atomic<int> good{0};
    workers.reserve(4);
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value, because the loop changes it while the workers run. The counter
        // is shared by reference and outlives them, since they are joined before the function
        // ends.
        workers.emplace_back(
            [&good, t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    SerializationTest::Inner inner;
                    // Gives each record a number of its own: i stays below 200, so worker 2 uses
                    // 2000 to 2199 and no ranges overlap. Data mixed up between threads would show
                    // as a mismatch.
                    inner.A = t * 1000 + i;
                    const auto bytes = ProtobufHelper::Serialize(inner);
                    const auto back = ProtobufHelper::Deserialize(TypeOf<SerializationTest::Inner>(), bytes,
                                                                  0, static_cast<int>(bytes.size()));
                    if (dynamic_cast<const SerializationTest::Inner&>(*back).A == inner.A)
                    {
                        ++good;
                    }
                }
            });
    }
    for (auto& worker : workers)
    {
        worker.join();
    }
    // Four workers with 200 round trips each.
    EXPECT_EQ(good.load(), 800);
}

}  // namespace
}  // namespace Vyr
