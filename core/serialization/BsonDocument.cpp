#include "core/serialization/BsonDocument.h"

#include <limits>
#include <memory>

#include "core/errors/Exception.h"

namespace Vyr
{

void BsonDocument::ParseJson(std::string_view json)
{
    if (json.size() > static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()))
    {
        throw FormatException("JSON text too long");
    }
    bson_error_t error{};
    // bson_init_from_json initialises the document itself and destroys it again on failure.
    bson_destroy(&document_);
    if (!bson_init_from_json(&document_, json.data(), static_cast<ssize_t>(json.size()), &error))
    {
        bson_init(&document_);
        throw FormatException(static_cast<const char*>(error.message));
    }
}

void BsonDocument::LoadBytes(std::span<const std::uint8_t> bytes)
{
    bson_t view;
    // libbson asserts on a null buffer, so the shortest document (5 bytes) is checked here.
    if (bytes.size() < 5 || !bson_init_static(&view, bytes.data(), bytes.size()))
    {
        throw FormatException("Not a BSON document: its length prefix does not match its " +
                              std::to_string(bytes.size()) + " bytes.");
    }
    std::size_t offset = 0;
    if (!bson_validate(&view, BSON_VALIDATE_UTF8, &offset))
    {
        throw FormatException("Invalid BSON document at offset " + std::to_string(offset) + ".");
    }
    bson_destroy(&document_);
    bson_copy_to(&view, &document_);
}

bson_iter_t BsonDocument::Iterate() const noexcept
{
    bson_iter_t iterator{};
    bson_iter_init(&iterator, &document_);
    return iterator;
}

std::string BsonDocument::ToJson(JsonOutputMode mode) const
{
    std::size_t length = 0;
    char* text = nullptr;
    switch (mode)
    {
        case JsonOutputMode::RelaxedExtendedJson:
            text = bson_as_relaxed_extended_json(&document_, &length);
            break;
        case JsonOutputMode::CanonicalExtendedJson:
            text = bson_as_canonical_extended_json(&document_, &length);
            break;
        case JsonOutputMode::Strict:
            text = bson_as_json(&document_, &length);
            break;
        case JsonOutputMode::Shell:
            throw NotSupportedException("JSON in shell syntax cannot be written");
    }
    if (text == nullptr)
    {
        throw FormatException("The document holds text that is not valid UTF-8.");
    }
    const std::unique_ptr<char, decltype(&bson_free)> owned(text, &bson_free);
    return {text, length};
}

}  // namespace Vyr
