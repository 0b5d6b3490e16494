#include <cmath>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/serialization/BsonDocument.h"
#include "core/serialization/JsonHelper.h"
#include "core/text/Utf16.h"
#include "loader/config/Package.h"
#include "platform/sdk/PlatChannelInfo.h"
#include "platform/sdk/ReceivePackageInfo.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Client
{
namespace
{

std::string Described(const ResponceMessage& message)
{
    return "\"" + message.requestId + "\" (msg of " + std::to_string(ToUtf16(message.msg).size()) +
           " characters)";
}

bool HasMember(std::string_view json, const char* member)
{
    BsonDocument document;
    document.ParseJson(json);
    return bson_has_field(document.Get(), member);
}

}  // namespace

void SdkManager::OnSDKResponce(const ResponceMessage& responcemsg)
{
    try
    {
        if (responcemsg.requestId == "getNotchSize")
        {
            const auto answer = JsonHelper::FromJson<NotchSize>(responcemsg.msg);
            // The answer's own scale, when it has one, is the one the sizes are divided by; they
            // are divided once.
            float scale = 1;
            if (HasMember(responcemsg.msg, "notchSizeScale"))
            {
                scale = answer.notchSizeScale;
                if (scale == 0 || !std::isfinite(scale))
                {
                    Log::Warning("SDK answer " + Described(responcemsg) +
                                 " dropped: its notch scale is not usable");
                    return;
                }
                notchSize.notchSizeScale = 1;
            }
            OnGetNotchSize(answer.StoredTop / scale, answer.StoredBottom / scale, answer.StoredLeft / scale,
                           answer.StoredRight / scale);
        }
        else if (responcemsg.requestId == "SetPlatChannelCode")
        {
            const auto answer = JsonHelper::FromJson<PlatChannelInfo>(responcemsg.msg);
            Package* package = Package::Instance();
            if (package == nullptr)
            {
                Log::Warning("SDK answer " + Described(responcemsg) +
                             " dropped: there is no package singleton");
                return;
            }
            package->PlatChannelCode = answer.PlatChannelCode;
        }
        else if (responcemsg.requestId == "ReceivePackageInfo")
        {
            if (!responcemsg.msg.empty())
            {
                const auto answer = JsonHelper::FromJson<ReceivePackageInfo>(responcemsg.msg);
                Package* package = Package::Instance();
                if (package == nullptr || package->Info == nullptr)
                {
                    Log::Warning("SDK answer " + Described(responcemsg) +
                                 " dropped: there is no package configuration yet");
                    return;
                }
                answer.ApplyTo(*package->Info);
            }
        }
    }
    catch (...)
    {
        // Never into the delivery, and never the answer's text: it may carry the player's data.
        Log::Warning("SDK answer " + Described(responcemsg) + " dropped: its msg does not parse");
    }
}

void SdkManager::OnGetNotchSize(float sizetop, float sizeBottom, float sizeLeft, float sizeRight)
{
    notchSize.StoredTop = sizetop;
    notchSize.StoredBottom = sizeBottom;
    notchSize.StoredLeft = sizeLeft;
    notchSize.StoredRight = sizeRight;
}

void SdkManager::OnGetMenuButtonSize(float buttonTop, float buttonBottom, float buttonLeft, float buttonRight,
                                     float buttonHeight, float buttonWidth)
{
    notchSize.StoredButtonTop = buttonTop;
    notchSize.StoredButtonBottom = buttonBottom;
    notchSize.StoredButtonLeft = buttonLeft;
    notchSize.StoredButtonRight = buttonRight;
    notchSize.StoredButtonHeight = buttonHeight;
    notchSize.StoredButtonWidth = buttonWidth;
}

}  // namespace Vyr::Client
