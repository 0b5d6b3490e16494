#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Object.h"
#include "loader/config/LanguagePackageConfig.h"

namespace Vyr::Client
{

/// The launcher's text table, "LanguagePackageConfigCategory.json": the rows are read into
/// `list`, then `ProtoEndInit` files them under their ids in `dict`.
class LanguagePackageConfigCategory : public Object
{
public:
    LanguagePackageConfigCategory() = default;
    LanguagePackageConfigCategory(const LanguagePackageConfigCategory&) = default;
    LanguagePackageConfigCategory& operator=(const LanguagePackageConfigCategory&) = default;
    LanguagePackageConfigCategory(LanguagePackageConfigCategory&&) = default;
    LanguagePackageConfigCategory& operator=(LanguagePackageConfigCategory&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~LanguagePackageConfigCategory() override;

    /// Moves every row of `list`, in order, into `dict`, then empties `list`. A second row of
    /// one id throws ArgumentException (and leaves the table as it was).
    void ProtoEndInit();

    /// The row of `id`; null, with the error log "配置找不到，配置表名: LanguagePackageConfig，配置id: "
    /// + id, when there is none.
    [[nodiscard]] const LanguagePackageConfig* Get(std::string_view id) const;
    [[nodiscard]] bool Contain(std::string_view id) const;
    /// The first row filed; null when the table is empty.
    [[nodiscard]] const LanguagePackageConfig* GetOne() const;

    /// The rows by id.
    std::unordered_map<std::string, LanguagePackageConfig> dict;
    /// The rows as read.
    std::vector<LanguagePackageConfig> list;

private:
    // The ids in the order they were filed, for GetOne.
    std::vector<std::string> order_;
};

}  // namespace Vyr::Client
