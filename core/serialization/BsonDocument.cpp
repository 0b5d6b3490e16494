#include "core/serialization/BsonDocument.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/text/Utf16.h"

namespace Vyr
{
namespace
{

// libbson's JSON reader takes objects and arrays nested this deep, and no deeper.
constexpr int JsonReaderDepthLimit = 98;
// The chunk the reader takes from the text at a time; bson_init_from_json uses the same.
constexpr std::size_t JsonReaderBufferSize = std::size_t{1} << 14U;

// Whether objects and arrays nest deeper than `limit` anywhere in the text (brackets inside
// strings do not count). Only asked after a failed parse, to name the cause.
[[nodiscard]] bool NestsDeeperThan(std::string_view json, int limit) noexcept
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        const char c = json[i];
        if (inString)
        {
            if (c == '\\')
            {
                ++i;
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '{' || c == '[')
        {
            if (++depth > limit)
            {
                return true;
            }
        }
        else if (c == '}' || c == ']')
        {
            --depth;
        }
    }
    return false;
}

struct JsonReaderDeleter
{
    void operator()(bson_json_reader_t* reader) const noexcept { bson_json_reader_destroy(reader); }
};

// The dotted path of the first string value that is not UTF-8, or nothing. bson_validate with
// BSON_VALIDATE_UTF8 checks keys but lets such values through in the libbson we build on.
[[nodiscard]] std::optional<std::string> FindInvalidString(const bson_t* document)
{
    struct Level
    {
        bson_iter_t Iterator{};
        std::string Path;
    };
    std::vector<Level> levels(1);
    if (!bson_iter_init(&levels.back().Iterator, document))
    {
        return std::nullopt;
    }
    while (!levels.empty())
    {
        bson_iter_t& iterator = levels.back().Iterator;
        if (!bson_iter_next(&iterator))
        {
            levels.pop_back();
            continue;
        }
        const std::string path = levels.back().Path + bson_iter_key(&iterator);
        const bson_type_t type = bson_iter_type(&iterator);
        if (type == BSON_TYPE_UTF8)
        {
            std::uint32_t length = 0;
            const char* text = bson_iter_utf8(&iterator, &length);
            if (!IsValidUtf8({text, length}))
            {
                return path;
            }
        }
        else if (type == BSON_TYPE_DOCUMENT || type == BSON_TYPE_ARRAY)
        {
            Level child;
            if (bson_iter_recurse(&iterator, &child.Iterator))
            {
                child.Path = path + ".";
                levels.push_back(std::move(child));
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void BsonDocument::ParseJson(std::string_view json)
{
    if (json.size() > static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()))
    {
        throw FormatException("JSON text too long");
    }
    // libbson reads a top-level array as a document keyed "0", "1", ...; a record is never one.
    if (const auto first = json.find_first_not_of(" \t\r\n");
        first != std::string_view::npos && json[first] == '[')
    {
        throw FormatException("The JSON text is an array where a document was expected.");
    }
    const std::unique_ptr<bson_json_reader_t, JsonReaderDeleter> reader(
        bson_json_data_reader_new(false, JsonReaderBufferSize));
    bson_json_data_reader_ingest(reader.get(), reinterpret_cast<const std::uint8_t*>(json.data()),
                                 json.size());
    bson_error_t error{};
    bson_reinit(&document_);
    const int read = bson_json_reader_read(reader.get(), &document_, &error);
    if (read != 1)
    {
        bson_reinit(&document_);
        if (read == 0)
        {
            throw FormatException("Empty JSON string");
        }
        if (NestsDeeperThan(json, JsonReaderDepthLimit))
        {
            throw FormatException("The JSON text nests objects and arrays more than " +
                                  std::to_string(JsonReaderDepthLimit) + " levels deep, the reader's limit.");
        }
        throw FormatException(static_cast<const char*>(error.message));
    }
    // Past the document only white space may follow: the reader stops after one document and
    // would leave a second one, whole or cut, unread.
    bson_t rest = BSON_INITIALIZER;
    const int more = bson_json_reader_read(reader.get(), &rest, &error);
    bson_destroy(&rest);
    if (more != 0)
    {
        bson_reinit(&document_);
        throw FormatException(more == 1
                                  ? std::string("The JSON text holds a second document after the first.")
                                  : "Text after the JSON document: " +
                                        std::string(static_cast<const char*>(error.message)));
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
    if (!bson_validate(&view,
                       static_cast<bson_validate_flags_t>(BSON_VALIDATE_UTF8 | BSON_VALIDATE_UTF8_ALLOW_NULL),
                       &offset))
    {
        throw FormatException("Invalid BSON document at offset " + std::to_string(offset) + ".");
    }
    if (const auto path = FindInvalidString(&view))
    {
        throw FormatException("The BSON string \"" + *path + "\" is not valid UTF-8.");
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
