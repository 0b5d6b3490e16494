#include "loader/config/LanguagePackageConfigCategory.h"

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::Client
{

LanguagePackageConfigCategory::~LanguagePackageConfigCategory() = default;

void LanguagePackageConfigCategory::ProtoEndInit()
{
    // Checked first, so that a refused table files nothing.
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (dict.contains(list[i].Id) || !seen.emplace(list[i].Id, i).second)
        {
            throw ArgumentException("An item with the same key has already been added. Key: " + list[i].Id);
        }
    }
    for (auto& row : list)
    {
        order_.push_back(row.Id);
        std::string id = row.Id;
        dict.emplace(std::move(id), std::move(row));
    }
    list.clear();
}

const LanguagePackageConfig* LanguagePackageConfigCategory::Get(std::string_view id) const
{
    const auto found = dict.find(std::string(id));
    if (found == dict.end())
    {
        Log::Error("配置找不到，配置表名: LanguagePackageConfig，配置id: " + std::string(id));
        return nullptr;
    }
    return &found->second;
}

bool LanguagePackageConfigCategory::Contain(std::string_view id) const
{
    return dict.contains(std::string(id));
}

const LanguagePackageConfig* LanguagePackageConfigCategory::GetOne() const
{
    if (order_.empty())
    {
        return nullptr;
    }
    return &dict.at(order_.front());
}

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::LanguagePackageConfigCategory, "Vyr.Client.LanguagePackageConfigCategory")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(list, 1);
}
