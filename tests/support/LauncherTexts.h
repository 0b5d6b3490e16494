#pragma once

#include <map>
#include <string>
#include <utility>

#include "loader/launcher/LauncherText.h"

namespace Vyr::Testing
{

/// Gives the launcher windows a table of texts while it lives; an id the table lacks shows as
/// itself, as the launcher text table does.
class LauncherTexts
{
public:
    explicit LauncherTexts(std::map<std::string, std::string> texts)
    {
        Client::SetLauncherTextSource(
            [texts = std::move(texts)](const std::string& id)
            {
                const auto found = texts.find(id);
                return found == texts.end() ? id : found->second;
            });
    }
    LauncherTexts(const LauncherTexts&) = delete;
    LauncherTexts& operator=(const LauncherTexts&) = delete;
    LauncherTexts(LauncherTexts&&) = delete;
    LauncherTexts& operator=(LauncherTexts&&) = delete;
    ~LauncherTexts() { Client::SetLauncherTextSource(nullptr); }
};

}  // namespace Vyr::Testing
