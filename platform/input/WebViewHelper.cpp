/*
 * Opens a web page either through the platform SDK or in a new engine object that carries a web
 * view. ShowWeb is ShowWebUI with the returned view dropped. ShowWebUI checks the address, then
 * the engine, and only then creates anything, so a refused call leaves no object behind.
 */
#include "platform/input/WebViewHelper.h"

#include <algorithm>
#include <cctype>

#include "core/errors/Exception.h"
#include "host/engine/GameObject.h"
#include "host/engine/HeadlessEngine.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Client
{
namespace
{

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char wanted, char given)
                      { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}

// The view would load anything it is given, local files and scripts included.
void RequireWebAddress(const std::string& url)
{
    const auto scheme = url.find("://");
    const std::string_view host =
        scheme == std::string::npos ? std::string_view{} : std::string_view(url).substr(scheme + 3);
    if (!(StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://")) || host.empty())
    {
        throw ArgumentException("The web view opens only http and https addresses: \"" + url + "\"");
    }
}

}  // namespace

void WebViewHelper::OpenWebUI(const std::string& url, Engine::Rect rect)
{
    SdkManager::Instance().OpenWebUI(url);
}

void WebViewHelper::ShowWeb(const std::string& url, Engine::Rect rect)
{
    (void)ShowWebUI(url, rect);
}

Engine::WebView& WebViewHelper::ShowWebUI(const std::string& url, Engine::Rect rect)
{
    RequireWebAddress(url);
    Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current();
    if (engine == nullptr)
    {
        throw InvalidOperationException("No engine is running to show the web view in.");
    }
    // Set up while inactive, so that the view starts with its settings in place.
    Engine::GameObject& object = engine->CreateGameObject(std::string(ObjectName));
    object.SetActive(false);
    auto& view = object.AddComponent<Engine::WebView>();
    view.Url = url;
    view.ShowOnStart = true;
    view.EmbeddedToolbar = true;
    view.Toolbar = Engine::WebView::ToolbarPosition::Top;
    object.SetActive(true);
    view.SetFrame(rect);
    return view;
}

}  // namespace Vyr::Client
