/*
 * Completes video creation at once with an empty id, dropping the address and the three callbacks,
 * and logs the two kinds of button click under different texts, so the console shows which path a
 * click took.
 */
#include "platform/input/WXVideoHelper.h"

#include "host/engine/Console.h"

namespace Vyr::Client
{

VyrTaskT<std::string> WXVideoHelper::CreateVideo(Engine::Rect videoRect, std::string url,
                                                 std::string btnParam, Callback playCallback,
                                                 Callback endedCallback, Callback errorCallback)
{
    co_return std::string{};
}

void WXVideoHelper::OnNativeButtonClick(const std::string& videoId)
{
    Engine::Console::Log("原生按钮被点击，视频ID：" + videoId);
}

void WXVideoHelper::WXNativeButtonCallbackHandler::OnNativeButtonClick(const std::string& videoId)
{
    Engine::Console::Log("原生按钮点击回调，视频ID：" + videoId);
}

}  // namespace Vyr::Client
