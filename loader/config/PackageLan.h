#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "loader/config/LanguagePackageConfigCategory.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// The launcher's texts in the display language. The table comes from the packaged file
/// "LanguagePackageConfigCategory.json"; the display language is the saved preference
/// "language", chosen once at the first start (Package::InitLan) and read again at each lookup.
class PackageLan : public Singleton<PackageLan>
{
public:
    /// The preference that holds the display language's code.
    static inline const std::string PlayerPrefsLanguageKey = "language";

    /// Loads the table; the whole load happens in the call. Faults when the file is missing or
    /// is not a table of distinct ids.
    VyrTask Init();

    /// The text of `id` in the display language: "cn" simplified Chinese, "tw" traditional, "en",
    /// "ru", "vi"; the languages the table has no column for ("ko", "es", "pt", "idn") show the
    /// simplified Chinese text. An id the table lacks (logged as an error) and any other language
    /// code give `id` itself; a row without a text for the language gives "". Throws
    /// InvalidOperationException when PackageLan is not registered or its table not loaded.
    [[nodiscard]] static std::string GetText(std::string_view id);

    /// The loaded table; null until `Init`.
    std::unique_ptr<LanguagePackageConfigCategory> configCategory;
};

}  // namespace Vyr::Client
