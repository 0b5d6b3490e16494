/*
 * Loads the launcher's text table once and answers lookups by id and saved language. Init has to
 * finish before the first GetText, which finds the row in the table and then lets Column pick the
 * text within it.
 */
#include "loader/config/PackageLan.h"

#include <optional>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/PlayerPrefs.h"
#include "loader/config/AssetsBundleHelper.h"

namespace Vyr::Client
{

namespace
{

// The result tells two cases apart: a null pointer means the language code is unknown, while a
// pointer to an empty optional means the row has no such text. An empty code matches nothing and
// gives null. The pointer leads into `row` and is valid only as long as that row.
const std::optional<std::string>* Column(const LanguagePackageConfig& row, std::string_view language)
{
    // The launcher's table has five columns; the other languages the launcher chooses read the
    // simplified Chinese one rather than showing text ids.
    if (language == "cn" || language == "ko" || language == "es" || language == "pt" || language == "idn")
    {
        return &row.cn;
    }
    if (language == "tw")
    {
        return &row.cn_tw;
    }
    if (language == "en")
    {
        return &row.en;
    }
    if (language == "ru")
    {
        return &row.ru;
    }
    if (language == "vi")
    {
        return &row.vi;
    }
    return nullptr;
}

}  // namespace

VyrTask PackageLan::Init()
{
    const std::string text = AssetsBundleHelper::LoadText("LanguagePackageConfigCategory.json");
    auto category = std::make_unique<LanguagePackageConfigCategory>(
        JsonHelper::FromJson<LanguagePackageConfigCategory>(text));
    // Must come before the table is published, as it fills the `dict` of rows by id. If it throws,
    // configCategory keeps its previous value.
    category->ProtoEndInit();
    configCategory = std::move(category);
    co_return;
}

std::string PackageLan::GetText(std::string_view id)
{
    const PackageLan* self = Instance();
    if (self == nullptr)
    {
        throw InvalidOperationException("the launcher texts are asked for, but PackageLan is not registered");
    }
    if (self->configCategory == nullptr)
    {
        throw InvalidOperationException(
            "the launcher texts are asked for before PackageLan.Init loaded them");
    }
    const LanguagePackageConfig* row = self->configCategory->Get(id);
    if (row == nullptr)
    {
        return std::string(id);
    }
    const std::string language = Engine::PlayerPrefs::GetString(PlayerPrefsLanguageKey);
    const auto* column = Column(*row, language);
    if (column == nullptr)
    {
        return std::string(id);
    }
    // For a row with only `cn` filled, "ko" gives that text and "en" gives "". The result is a
    // copy, so it outlives a table replaced by a later Init.
    return column->value_or(std::string());
}

}  // namespace Vyr::Client
