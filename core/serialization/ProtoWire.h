#pragma once

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <cstdint>
#include <string>

namespace Vyr
{

// The Protocol Buffers wire primitives the serializers share: libprotobuf's coded streams over
// the field numbers of the type registry, no generated message classes.
using ProtoWriter = google::protobuf::io::CodedOutputStream;
using ProtoReader = google::protobuf::io::CodedInputStream;
using WireFormat = google::protobuf::internal::WireFormatLite;
using WireType = WireFormat::WireType;

namespace ProtoWire
{

/// Throws FormatException for wire data that ends early or is malformed.
[[noreturn]] void ThrowMalformed(const char* what);
/// Throws FormatException when a field arrives with a wire type its value cannot have.
void ExpectWireType(WireType actual, WireType expected, int number);

[[nodiscard]] std::uint64_t ReadVarint(ProtoReader& reader);
[[nodiscard]] std::uint32_t ReadFixed32(ProtoReader& reader);
[[nodiscard]] std::uint64_t ReadFixed64(ProtoReader& reader);
void ReadBytes(ProtoReader& reader, std::string& bytes);
/// A length-delimited string field; throws FormatException unless it is valid UTF-8.
void ReadText(ProtoReader& reader, std::string& text);

/// Writes a length-delimited field whose content `writeContent(ProtoWriter&)` produces.
template <typename WriteContent>
void WriteNested(ProtoWriter& writer, int number, WriteContent&& writeContent)
{
    std::string content;
    {
        google::protobuf::io::StringOutputStream output(&content);
        ProtoWriter nested(&output);
        writeContent(nested);
    }
    writer.WriteTag(WireFormat::MakeTag(number, WireFormat::WIRETYPE_LENGTH_DELIMITED));
    writer.WriteVarint32(static_cast<std::uint32_t>(content.size()));
    writer.WriteString(content);
}

/// The bounds of one length-delimited field being read: entered after its tag, left when the
/// reader has consumed exactly its length. Nesting deeper than the reader's recursion budget
/// is refused, so hostile input cannot exhaust the stack.
class NestedScope
{
public:
    explicit NestedScope(ProtoReader& reader);
    NestedScope(const NestedScope&) = delete;
    NestedScope& operator=(const NestedScope&) = delete;
    NestedScope(NestedScope&&) = delete;
    NestedScope& operator=(NestedScope&&) = delete;
    ~NestedScope() = default;

    /// Checks that the content was read to its end and restores the outer bounds.
    void Leave();

private:
    ProtoReader& reader_;
    ProtoReader::Limit limit_;
};

}  // namespace ProtoWire
}  // namespace Vyr
