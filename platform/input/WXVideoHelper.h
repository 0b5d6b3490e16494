#pragma once

#include <functional>
#include <string>

#include "host/engine/Rect.h"
#include "host/engine/ScriptComponent.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// The entry for native videos of the WX mini-game platform. The Android program carries no
/// native video: a video is never made and its callbacks never run; the button clicks are logged.
class WXVideoHelper
{
public:
    WXVideoHelper() = delete;

    using Callback = std::function<void()>;

    /// The component that receives the clicks of a native button.
    class WXNativeButtonCallbackHandler final : public Engine::ScriptComponent
    {
    public:
        /// Writes "原生按钮点击回调，视频ID：" and the id to the engine console.
        void OnNativeButtonClick(const std::string& videoId);
    };

    /// The new video's id: completes at once with "".
    static VyrTaskT<std::string> CreateVideo(Engine::Rect videoRect, std::string url, std::string btnParam,
                                             Callback playCallback, Callback endedCallback,
                                             Callback errorCallback);
    /// Writes "原生按钮被点击，视频ID：" and the id to the engine console.
    static void OnNativeButtonClick(const std::string& videoId);
    static void DestroyWXNativeButton(const std::string& buttonId) {}

private:
    static void SkipVideoToEnd(const std::string& videoId) {}
};

}  // namespace Vyr::Client
