#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "loader/code/CodeDigestList.h"

namespace Vyr
{

/// Whether a file of hot-update code is what the holder of the code signing key shipped with
/// the package version being loaded. The digest list counts only when its signature verifies
/// with the application's public key and it names that version; then a file passes when the
/// SHA-256 of its bytes is the one the list gives for its asset name.
class CodeDigestCheck
{
public:
    /// `publicKey` is `PackageInfo.CodeSignKey` (none: nothing passes); `list` and `signature` are
    /// the bytes of the digest list and of its signature, or the reason they could not be had.
    /// Never throws: whatever is wrong is said by `Check`, for the asset it refuses.
    CodeDigestCheck(const std::optional<std::string>& publicKey, std::span<const std::byte> list,
                    std::span<const std::byte> signature, std::string_view packageVersion);
    /// A check without a digest list: nothing passes, for `reason`.
    explicit CodeDigestCheck(std::string reason);

    /// Throws InvalidOperationException naming `assetName` ("HotDll_Model.dll is refused: …")
    /// unless its bytes are the ones the verified list gives.
    void Check(std::string_view assetName, std::span<const std::byte> bytes) const;

    /// Why no file passes; empty when the list verified.
    [[nodiscard]] const std::string& Failure() const noexcept { return failure_; }

private:
    std::string failure_;
    CodeDigestList list_;
};

}  // namespace Vyr
