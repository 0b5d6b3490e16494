#pragma once

#include <string>

#include "host/engine/Rect.h"
#include "host/engine/WebView.h"

namespace Vyr::Client
{

/// Opens web content: in the platform SDK's own web page window, or in the in-app web view over
/// the game. The in-app view opens only http and https addresses: anything else (a file, a
/// script) is refused with ArgumentException. Main thread only.
class WebViewHelper
{
public:
    WebViewHelper() = delete;

    /// The name of the scene object that holds an in-app web view.
    static constexpr std::string_view ObjectName = "WebView";

    /// Asks the platform SDK to show `url` in its web page window; `rect` is not used.
    static void OpenWebUI(const std::string& url, Engine::Rect rect);
    /// Shows `url` in a new in-app web view with its toolbar at the top, laid over `rect`.
    static void ShowWeb(const std::string& url, Engine::Rect rect);
    /// The same, and returns the view so that the caller can drive or close it.
    static Engine::WebView& ShowWebUI(const std::string& url, Engine::Rect rect);
};

}  // namespace Vyr::Client
