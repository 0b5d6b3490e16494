/*
 * Ends a failed start-up with an error box and then quits the application. `ShowAndQuit` first
 * makes sure there are launcher texts, putting in a two-row table when none are loaded. An
 * exception on the way to the box is logged and does not prevent the quit.
 */
#include "loader/boot/StartUpFailure.h"

#include <memory>
#include <string>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "loader/config/LanguagePackageConfigCategory.h"
#include "loader/config/PackageLan.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "loader/launcher/LauncherApplication.h"
#include "runtime/frame/Game.h"

namespace Vyr
{
namespace
{

using Client::LanguagePackageConfig;
using Client::LanguagePackageConfigCategory;
using Client::PackageLan;

// Puts the same text in all five language columns, so the caption does not depend on the language
// chosen.
LanguagePackageConfig BuiltInRow(std::string_view id, std::string_view text)
{
    LanguagePackageConfig row;
    row.Id = std::string(id);
    row.cn = row.cn_tw = row.en = row.ru = row.vi = std::string(text);
    return row;
}

// The box captions its buttons from the launcher texts; without them it gets the two it needs, so
// the failure that the texts could not be loaded can still be shown.
void UseBuiltInTexts()
{
    PackageLan* lan = PackageLan::Instance();
    if (lan == nullptr)
    {
        lan = &Game::AddSingleton<PackageLan>();
    }
    auto table = std::make_unique<LanguagePackageConfigCategory>();
    table->list.push_back(BuiltInRow("Sure", StartUpFailure::BuiltInSure));
    table->list.push_back(BuiltInRow("Cancer", StartUpFailure::BuiltInCancel));
    // Called once both rows are in the list and before the table is published.
    table->ProtoEndInit();
    // From here on `LauncherTextsLoaded` answers true, for the built-in table as well.
    lan->configCategory = std::move(table);
}

}  // namespace

bool StartUpFailure::LauncherTextsLoaded() noexcept
{
    const PackageLan* lan = PackageLan::Instance();
    return lan != nullptr && lan->configCategory != nullptr;
}

VyrTask StartUpFailure::ShowAndQuit(std::exception_ptr failure)
{
    try
    {
        // Stays empty when the launcher texts are loaded; only the fallback passes an explicit
        // caption.
        std::string sure;
        if (!LauncherTextsLoaded())
        {
            UseBuiltInTexts();
            sure = BuiltInSure;
        }
        co_await Client::ConfirmBoxStart::Instance()->ShowAsync(
            std::string(Title), Client::LauncherApplication::BoxText(failure), std::move(sure), "");
    }
    catch (...)
    {
        Log::Error(std::current_exception());
    }
    // Placed after the handler so that it is reached both when the box was answered and when it
    // could not be shown.
    Client::LauncherApplication::Quit(Client::LauncherApplication::FailedExitCode);
}

}  // namespace Vyr
