#include "platform/records/HttpGmHelper.h"

#include <span>

#include "core/crypto/EncryptHelper.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "platform/records/PackageFacts.h"
#include "runtime/time/TimeHelper.h"

namespace Vyr
{
namespace
{

constexpr std::size_t FrameTimeDigits = 13;
constexpr std::int32_t AcceptedCode = 1;

std::optional<GmLogSettings>& CurrentSettings()
{
    static std::optional<GmLogSettings> settings;
    return settings;
}

Client::HeaderPairs& SharedHeads()
{
    static Client::HeaderPairs heads = []
    {
        Client::HeaderPairs empty;
        empty.reserve(2);
        return empty;
    }();
    return heads;
}

// The settings given, else those of the packaged file, which a failure leaves to be read again
// by the next submission (its warning names the cause, never a value).
const GmLogSettings& RequireSettings()
{
    auto& settings = CurrentSettings();
    if (!settings)
    {
        settings = GmLogSettings::LoadPackaged();
    }
    return *settings;
}

}  // namespace

void HttpGmHelper::SetSettings(std::optional<GmLogSettings> settings)
{
    CurrentSettings() = std::move(settings);
}

bool HttpGmHelper::HasSettings() noexcept
{
    return CurrentSettings().has_value();
}

const Client::HeaderPairs& HttpGmHelper::Heads() noexcept
{
    return SharedHeads();
}

std::string HttpGmHelper::GetPrivateToken()
{
    const GmLogSettings& settings = RequireSettings();
    const PackageFacts package = PackageFacts::Current();
    if (package.Info && !package.Info->En_cr_yptRelease)
    {
        return settings.GMPrivateTokendev();
    }
    return settings.GMPrivateToken();
}

std::string HttpGmHelper::GenerateDynamicPassword()
{
    const GmLogSettings& settings = RequireSettings();
    std::string digits = std::to_string(TimeHelper::ClientFrameTime());
    if (digits.size() < FrameTimeDigits)
    {
        digits.insert(0, FrameTimeDigits - digits.size(), '0');  // keeps the key at 16 characters
    }
    return digits.substr(0, FrameTimeDigits) + settings.KeySuffix();
}

std::pair<std::string, std::string> HttpGmHelper::GenerateEncryptFeign()
{
    const GmLogSettings& settings = RequireSettings();
    const std::string password = GenerateDynamicPassword();
    const std::span key(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    return {EncryptHelper::RsaEncrypt(key, settings.GMPublicKey()),
            EncryptHelper::AesEncrypt(GetPrivateToken(), key)};
}

VyrTask HttpGmHelper::SubmitLog(std::string url, std::string requestBody)
{
    try
    {
        if (url.empty())
        {
            Log::Warning("SubmitLog url is null");
            co_return;
        }
        auto [encryptedKey, encryptedToken] = GenerateEncryptFeign();
        Client::HeaderPairs& heads = SharedHeads();
        heads.clear();
        heads.emplace_back("token-feign", std::move(encryptedToken));
        heads.emplace_back("encrypt-feign", std::move(encryptedKey));
        for (int attempt = 0; attempt < SubmitAttempts; ++attempt)
        {
            const UpFileResult result =
                co_await Client::WebRequestHelper::PostJsonWithHeads(url, requestBody, heads);
            if (result.code == AcceptedCode && result.message.value_or("").empty())
            {
                co_return;
            }
        }
    }
    catch (...)
    {
        // The body stays out of the log: the service's records are its business.
        Log::Warning("GM 无法完成Post(带加密方式)。url={0}，异常原因={1}", url,
                     ExceptionMessage(std::current_exception()));
    }
}

}  // namespace Vyr
