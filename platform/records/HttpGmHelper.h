#pragma once

#include <optional>
#include <string>
#include <utility>

#include "loader/web/WebRequestHelper.h"
#include "platform/records/GmLogSettings.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// Posts step reports to the GM log service with two protective headers: "token-feign", the
/// access token AES-encrypted with a one-time key, and "encrypt-feign", that key RSA-encrypted
/// with the service's public key. The service recovers the key with its private key and the token
/// with the key. The key, the tokens and the suffix are the deployment's settings
/// (`GmLogSettings`): given with `SetSettings`, or read from the packaged settings file when a
/// submission finds none. Main thread only.
class HttpGmHelper
{
public:
    HttpGmHelper() = delete;

    static constexpr int SubmitAttempts = 3;

    /// The settings every later submission uses; nullopt takes them away.
    static void SetSettings(std::optional<GmLogSettings> settings);
    [[nodiscard]] static bool HasSettings() noexcept;

    /// The test environment's token when the package holds a configuration whose
    /// `En_cr_yptRelease` is false; the release token otherwise. Throws when there are no
    /// settings and the packaged file cannot give them.
    [[nodiscard]] static std::string GetPrivateToken();
    /// The one-time key: the first 13 digits of the frame time in ms, then the settings' suffix.
    [[nodiscard]] static std::string GenerateDynamicPassword();
    /// (the key encrypted for the service, the token encrypted with the key).
    [[nodiscard]] static std::pair<std::string, std::string> GenerateEncryptFeign();

    /// Posts `requestBody` as JSON to `url` with a fresh header pair, up to three times until the
    /// service answers code 1 without a message. Never faults: a missing address, missing
    /// settings or an exception end in a warning (which leaves the body out); a report whose
    /// attempts all failed is dropped.
    static VyrTask SubmitLog(std::string url, std::string requestBody);

    /// The headers of the latest submission, which every submission still retrying sends too.
    [[nodiscard]] static const Client::HeaderPairs& Heads() noexcept;
};

}  // namespace Vyr
