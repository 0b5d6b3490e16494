/*
 * Answers launcher texts through one replaceable function shared by the whole process.
 */
#include "loader/launcher/LauncherText.h"

#include <utility>

namespace Vyr::Client
{

namespace
{

std::function<std::string(const std::string&)>& Source()
{
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static std::function<std::string(const std::string&)> source;
    return source;
}

}  // namespace

std::string LauncherText(const std::string& id)
{
    const auto& source = Source();
    // Calling an empty `std::function` would throw.
    return source ? source(id) : id;
}

void SetLauncherTextSource(std::function<std::string(const std::string&)> source)
{
    Source() = std::move(source);
}

}  // namespace Vyr::Client
