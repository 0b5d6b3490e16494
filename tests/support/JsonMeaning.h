#pragma once

#include <bson/bson.h>

#include <string>
#include <string_view>

namespace Vyr::Testing
{

/// JSON text in one normal form (relaxed extended JSON through libbson, "_t" dropped), so two
/// texts can be compared for meaning whatever their spacing or integer widths.
inline std::string JsonMeaning(std::string_view json)
{
    bson_t parsed;
    bson_error_t error;
    if (!bson_init_from_json(&parsed, json.data(), static_cast<ssize_t>(json.size()), &error))
    {
        return std::string("unparsable: ") + error.message;
    }
    bson_t copy;
    bson_init(&copy);
    bson_copy_to_excluding_noinit(&parsed, &copy, "_t", nullptr);
    std::size_t length = 0;
    char* text = bson_as_relaxed_extended_json(&copy, &length);
    std::string result(text, length);
    bson_free(text);
    bson_destroy(&copy);
    bson_destroy(&parsed);
    return result;
}

}  // namespace Vyr::Testing
