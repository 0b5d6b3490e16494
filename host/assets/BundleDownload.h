#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/PackageManifest.h"
#include "host/assets/VerifyResult.h"
#include "host/engine/WebRequest.h"

namespace Vyr::Assets
{

class PackageStorage;

/// Brings one bundle file into the cache: downloads it under a temporary name, verifies its
/// size and CRC-32 on a worker thread, then renames it into place, so the cache never holds a
/// bundle file that does not verify. A failed attempt deletes its temporary file and tries the
/// next address, up to `1 + retries` attempts. Polled on the main thread.
class BundleDownload
{
public:
    BundleDownload(std::shared_ptr<PackageStorage> storage, PackageBundle bundle, int retries);
    ~BundleDownload();
    BundleDownload(const BundleDownload&) = delete;
    BundleDownload& operator=(const BundleDownload&) = delete;
    BundleDownload(BundleDownload&&) = delete;
    BundleDownload& operator=(BundleDownload&&) = delete;

    /// Advances; true once it has ended.
    bool Poll();
    [[nodiscard]] bool Succeeded() const noexcept { return state_ == State::Succeeded; }
    /// The last attempt's error; empty on success.
    [[nodiscard]] const std::string& Error() const noexcept { return error_; }
    [[nodiscard]] const PackageBundle& Bundle() const noexcept { return bundle_; }
    /// Bytes of the file received by the attempt running now (the whole size once done well).
    [[nodiscard]] std::uint64_t DownloadedBytes() const noexcept;
    /// Stops a running attempt and removes its temporary file; the download ends as failed.
    void Abort();

private:
    enum class State : std::uint8_t
    {
        Downloading,
        Verifying,
        Succeeded,
        Failed,
    };
    struct Check
    {
        std::atomic<bool> done{false};
        VerifyResult result = VerifyResult::Exception;
    };

    void StartAttempt();
    void AttemptFailed(std::string error);

    std::shared_ptr<PackageStorage> storage_;
    PackageBundle bundle_;
    std::vector<std::string> urls_;
    int attemptsLeft_;
    int attempt_ = 0;
    std::string tempPath_;
    std::string finalPath_;
    std::unique_ptr<Engine::WebRequest> request_;
    std::shared_ptr<Check> check_;
    State state_ = State::Downloading;
    std::string error_;
};

}  // namespace Vyr::Assets
