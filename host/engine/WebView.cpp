#include "host/engine/WebView.h"

#include <utility>

#include "host/engine/GameObject.h"
#include "host/engine/HeadlessEngine.h"

namespace Vyr::Engine
{

void WebView::Start()
{
    if (!Url.empty())
    {
        Load(Url);
    }
    if (ShowOnStart)
    {
        Show();
    }
}

void WebView::Load(std::string url)
{
    loaded.push_back(std::move(url));
}

void WebView::Close()
{
    Hide();
    Owner().Host().Destroy(Owner());
}

}  // namespace Vyr::Engine
