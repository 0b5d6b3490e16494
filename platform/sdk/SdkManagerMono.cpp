#include "platform/sdk/SdkManagerMono.h"

#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "core/text/Utf16.h"
#include "host/engine/GameObject.h"
#include "host/engine/HeadlessEngine.h"
#include "platform/sdk/ResponceMessage.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Client
{
namespace
{

SdkManagerMono* live = nullptr;

std::string Characters(std::string_view text)
{
    return std::to_string(ToUtf16(text).size()) + " characters";
}

}  // namespace

SdkManagerMono* SdkManagerMono::Instance() noexcept
{
    return live;
}

void SdkManagerMono::Awake()
{
    if (live != nullptr && live != this)
    {
        Owner().Host().Destroy(Owner());
        return;
    }
    live = this;
    Owner().Host().DontDestroyOnLoad(Owner());
}

void SdkManagerMono::OnDestroy()
{
    if (live == this)
    {
        live = nullptr;
    }
}

bool SdkManagerMono::ReceiveJavaMessage(std::string_view methodName, const std::string& message)
{
    if (methodName != SdkManager::ResponceMethod)
    {
        return false;
    }
    OnOperationResponce(message);
    return true;
}

void SdkManagerMono::OnOperationResponce(const std::string& returnStr)
{
    ResponceMessage message;
    try
    {
        message = JsonHelper::FromJson<ResponceMessage>(returnStr);
    }
    catch (...)
    {
        // The text is not logged: an answer may carry the player's data.
        Log::Warning("SDK answer dropped: it does not parse (" + Characters(returnStr) + ")");
        return;
    }
    Log::Debug("得到Sdk端的响应:" + message.requestId + " msg:" + Characters(message.msg));
    SdkManager& manager = SdkManager::Instance();
    if (!manager.OnGetSDKResponce.Empty())
    {
        manager.OnGetSDKResponce.Raise(message);
    }
}

}  // namespace Vyr::Client
