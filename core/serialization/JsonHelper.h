#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/serialization/BsonHelper.h"

namespace Vyr
{

/// The JSON entry of every configuration file, remote description and record; JSON always
/// passes through a BSON document (relaxed extended JSON).
class JsonHelper
{
public:
    JsonHelper() = delete;

    [[nodiscard]] static std::string ToJson(const Object& o) { return BsonHelper::ToJson(o); }
    [[nodiscard]] static std::unique_ptr<Object> FromJson(const TypeInfo& type, std::string_view json)
    {
        return BsonHelper::FromJson(type, json);
    }
    template <typename T>
    [[nodiscard]] static T FromJson(std::string_view json)
    {
        return BsonHelper::FromJson<T>(json);
    }
};

}  // namespace Vyr
