#pragma once

#include <string>
#include <string_view>

namespace Vyr
{

/// The deployment's settings of the GM log service: its RSA public key (Base64 of a DER
/// SubjectPublicKeyInfo), the access tokens of the test and release environments, and the three
/// digits that end every one-time key. They are secrets of the deployment: they live in their own
/// file beside the package configuration, "GMLogSettings.txt", a JSON object
///
///     { "GMPublicKey": "MIGfMA0G...", "GMPrivateTokendev": "...", "GMPrivateToken": "...",
///       "KeySuffix": "123" }
///
/// and nothing prints them: this type has no text form, and its errors name members, never values.
class GmLogSettings
{
public:
    static constexpr std::string_view FileName = "GMLogSettings.txt";

    GmLogSettings(std::string publicKey, std::string devToken, std::string releaseToken,
                  std::string keySuffix);

    /// Reads and checks the settings file's text: every member present and a non-empty text, the
    /// public key a readable RSA key, the suffix three decimal digits. Anything else throws
    /// FormatException naming the member at fault.
    [[nodiscard]] static GmLogSettings Parse(std::string_view json);
    /// Reads the packaged settings file (beside "PackageInfo.txt"). Throws IOException when it
    /// is not packaged, FormatException when it is not usable.
    [[nodiscard]] static GmLogSettings LoadPackaged();

    [[nodiscard]] const std::string& GMPublicKey() const noexcept { return publicKey; }
    [[nodiscard]] const std::string& GMPrivateTokendev() const noexcept { return devToken; }
    [[nodiscard]] const std::string& GMPrivateToken() const noexcept { return releaseToken; }
    [[nodiscard]] const std::string& KeySuffix() const noexcept { return keySuffix; }

private:
    std::string publicKey;
    std::string devToken;
    std::string releaseToken;
    std::string keySuffix;
};

}  // namespace Vyr
