/*
 * Passes quit and open-address requests on to the host engine, letting only web addresses through,
 * and shortens exceptions for the error boxes; it keeps no state.
 */
#include "loader/launcher/LauncherApplication.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "host/engine/Application.h"
#include "host/engine/Console.h"
#include "host/engine/HeadlessEngine.h"

namespace Vyr::Client
{
namespace
{

bool StartsWithCaseless(std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() &&
           std::equal(
               prefix.begin(), prefix.end(), text.begin(),
               [](char lower, char c)
               { return std::tolower(static_cast<unsigned char>(c)) == static_cast<unsigned char>(lower); });
}

}  // namespace

void LauncherApplication::Quit(int exitCode)
{
    Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current();
    if (engine == nullptr)
    {
        Engine::Console::LogError("the application is asked to quit, but no engine runs");
        return;
    }
    engine->Quit(exitCode);
}

bool LauncherApplication::IsWebAddress(std::string_view url) noexcept
{
    return StartsWithCaseless(url, "http://") || StartsWithCaseless(url, "https://");
}

bool LauncherApplication::OpenWebAddress(std::string_view url)
{
    if (!IsWebAddress(url))
    {
        Log::Error("not an http(s) address, not opened: " + std::string(url));
        return false;
    }
    Engine::Application::OpenURL(std::string(url));
    return true;
}

std::string LauncherApplication::BoxText(const std::exception_ptr& exception)
{
    std::string text = ExceptionMessage(exception);
    // Cuts at whichever break comes first: "a\r\nb" becomes "a", and a message that starts with a
    // break becomes empty.
    if (const auto end = text.find_first_of("\r\n"); end != std::string::npos)
    {
        text.resize(end);
    }
    return text;
}

}  // namespace Vyr::Client
