#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/engine/Application.h"
#include "host/engine/PlayerPrefs.h"
#include "loader/config/LanguagePackageConfigCategory.h"
#include "loader/config/PackageLan.h"
#include "runtime/frame/Game.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Testing
{

/// Gives the launcher windows their texts while it lives: `PackageLan` (registered with `Game`
/// when it is not yet) holds a table of `texts` by id, in simplified Chinese, the display
/// language it selects. Without a running application it runs one of its own for the
/// preferences. Make it after the test's `GameReset`, which closes `PackageLan` with the rest.
class LauncherTexts
{
public:
    explicit LauncherTexts(const std::map<std::string, std::string>& texts)
    {
        if (Engine::Application::TryCurrent() == nullptr)
        {
            application_.emplace();
        }
        Engine::PlayerPrefs::SetString(Client::PackageLan::PlayerPrefsLanguageKey, "cn");
        Client::PackageLan* lan = Client::PackageLan::Instance();
        if (lan == nullptr)
        {
            lan = &Game::AddSingleton<Client::PackageLan>();
        }
        auto table = std::make_unique<Client::LanguagePackageConfigCategory>();
        for (const auto& [id, text] : texts)
        {
            Client::LanguagePackageConfig row;
            row.Id = id;
            row.cn = text;
            table->list.push_back(std::move(row));
        }
        table->ProtoEndInit();
        lan->configCategory = std::move(table);
    }
    LauncherTexts(const LauncherTexts&) = delete;
    LauncherTexts& operator=(const LauncherTexts&) = delete;
    LauncherTexts(LauncherTexts&&) = delete;
    LauncherTexts& operator=(LauncherTexts&&) = delete;
    ~LauncherTexts()
    {
        if (Client::PackageLan* lan = Client::PackageLan::Instance())
        {
            lan->configCategory.reset();
        }
    }

private:
    std::optional<TestApplication> application_;
};

}  // namespace Vyr::Testing
