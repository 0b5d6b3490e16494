/*
 * Serializes a registered type through the object forms of EncryptHelper and reads it back. The
 * output equals plain serialization and the keys passed differ between the two calls, which shows
 * that the key plays no part.
 */
#include <gtest/gtest.h>

#include "core/crypto/EncryptHelper.h"
#include "core/io/MemoryStream.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/SerializeHelper.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::EncryptHelperObjectTest
{

class Payload : public Object
{
public:
    std::int32_t Id = 0;
    std::string Text;
};

}  // namespace Vyr::EncryptHelperObjectTest

VYR_DEFINE_ASSEMBLY("Vyr.EncryptHelperObjectTest")

using namespace Vyr::EncryptHelperObjectTest;

VYR_REGISTER_TYPE(Payload, "Vyr.EncryptHelperObjectTest.Payload")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Id, 1);
    VYR_FIELD(Text, 2);
}

namespace Vyr::EncryptHelperObjectTest
{
namespace
{

TEST(EncryptHelperObjectTest, ObjectFormsAreTheSerializationWithoutTheKey)
{
    Payload payload;
    payload.Id = 7;
    // One character in three UTF-8 bytes, so the text is checked beyond ASCII.
    payload.Text = "\xE4\xBD\xA0";
    const std::vector<std::uint8_t> bytes = EncryptHelper::DoEncrypt(payload, 0x5A5A);
    EXPECT_EQ(bytes, SerializeHelper::Serialize(payload));

    // Read from the stream's position on, whatever key is passed.
    MemoryStream stream;
    // Two filler bytes sit before the payload; reading succeeds only if it starts at position 2.
    stream.Write(std::vector<std::uint8_t>{0xEE, 0xEE});
    stream.Write(bytes);
    stream.SetPosition(2);
    const std::unique_ptr<Object> read = EncryptHelper::DoDecrypt(TypeOf<Payload>(), stream, 0x1234);
    // The result comes back as the base Object, so the cast also verifies the concrete type.
    const auto* back = dynamic_cast<const Payload*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Id, 7);
    EXPECT_EQ(back->Text, "\xE4\xBD\xA0");

    // Three bytes past the end there is nothing to read, and this must raise an error instead of
    // giving an empty object.
    stream.SetPosition(stream.Length() + 3);
    EXPECT_THROW((void)EncryptHelper::DoDecrypt(TypeOf<Payload>(), stream, 0), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Vyr::EncryptHelperObjectTest
