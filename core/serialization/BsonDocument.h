#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr
{

/// The JSON dialects a BSON document can be written in.
enum class JsonOutputMode : std::uint8_t
{
    /// libbson's legacy extended JSON.
    Strict = 0,
    /// Mongo shell syntax; libbson cannot write it.
    Shell = 1,
    CanonicalExtendedJson = 2,
    /// Plain JSON numbers wherever the value survives the trip; the framework's default.
    RelaxedExtendedJson = 3,
};

/// An owned libbson document, kept on the stack while small.
class BsonDocument
{
public:
    BsonDocument() noexcept { bson_init(&document_); }
    BsonDocument(const BsonDocument&) = delete;
    BsonDocument& operator=(const BsonDocument&) = delete;
    BsonDocument(BsonDocument&&) = delete;
    BsonDocument& operator=(BsonDocument&&) = delete;
    ~BsonDocument() { bson_destroy(&document_); }

    /// Parses JSON text (one object); throws FormatException with the parser's message.
    void ParseJson(std::string_view json);
    /// Copies a binary BSON document, checking its structure and UTF-8; throws FormatException.
    void LoadBytes(std::span<const std::uint8_t> bytes);

    [[nodiscard]] bson_t* Get() noexcept { return &document_; }
    [[nodiscard]] const bson_t* Get() const noexcept { return &document_; }
    [[nodiscard]] bson_iter_t Iterate() const noexcept;

    /// The document as JSON text; throws FormatException for text libbson refuses (bad UTF-8)
    /// and NotSupportedException for the shell mode.
    [[nodiscard]] std::string ToJson(JsonOutputMode mode = JsonOutputMode::RelaxedExtendedJson) const;
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept
    {
        return {bson_get_data(&document_), document_.len};
    }

private:
    bson_t document_;
};

}  // namespace Vyr
