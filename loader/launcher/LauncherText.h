#pragma once

#include <functional>
#include <string>

namespace Vyr::Client
{

/// The launcher text `id` in the display language, as the launcher windows show it.
[[nodiscard]] std::string LauncherText(const std::string& id);

/// Where `LauncherText` finds its texts until the launcher text table answers it: the source set
/// here, and without one the id itself (what the table shows for an id it lacks). Null removes it.
void SetLauncherTextSource(std::function<std::string(const std::string&)> source);

}  // namespace Vyr::Client
