/*
 * Runs a bundle download as a small state machine: the constructor starts an attempt, and Poll
 * moves it from transfer through verification to the rename into the cache. Poll never waits; it
 * returns false while a transfer or check is running, so the owner has to keep calling it. A
 * failure in one of the three steps goes through AttemptFailed, which either starts the next
 * attempt or ends in Failed. Abort and the destructor cut this cycle short.
 */
#include "host/assets/BundleDownload.h"

#include <filesystem>

#include "host/assets/AssetSystem.h"
#include "host/assets/FileVerifier.h"
#include "host/assets/PackageStorage.h"
#include "runtime/threading/ThreadPool.h"

namespace Vyr::Assets
{
namespace
{

// A stalled connection ends the attempt instead of holding the download for ever.
constexpr std::chrono::seconds IdleLimit{30};

void RemoveQuietly(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

// Negative `retries` count as zero, so at least one attempt is allowed; a value of 2 allows three.
// The initializers read storage_ and bundle_, not the moved-from parameters, and rely on both
// being declared first.
BundleDownload::BundleDownload(std::shared_ptr<PackageStorage> storage, PackageBundle bundle, int retries)
    : storage_(std::move(storage)),
      bundle_(std::move(bundle)),
      urls_(storage_->BundleUrls(bundle_)),
      attemptsLeft_(1 + std::max(retries, 0)),
      tempPath_(storage_->CacheBundlePath(bundle_) + ".temp"),
      finalPath_(storage_->CacheBundlePath(bundle_))
{
    if (urls_.empty())
    {
        state_ = State::Failed;
        error_ = "no remote address for " + bundle_.FileName();
        return;
    }
    StartAttempt();
}

BundleDownload::~BundleDownload()
{
    if (state_ == State::Downloading || state_ == State::Verifying)
    {
        Abort();
    }
}

void BundleDownload::StartAttempt()
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(tempPath_).parent_path(), error);
    RemoveQuietly(tempPath_);
    --attemptsLeft_;
    // The attempt number wraps over the addresses: with three of them and five attempts the order
    // is 0, 1, 2, 0, 1. The constructor has ruled out an empty list, which would make this a
    // division by zero.
    request_ = std::make_unique<Engine::WebRequest>(
        urls_[static_cast<std::size_t>(attempt_++) % urls_.size()], "GET");
    auto handler = std::make_unique<Engine::DownloadHandlerFile>(tempPath_);
    handler->SetRemoveFileOnAbort(true);
    request_->SetDownloadHandler(std::move(handler));
    request_->SetIdleTimeout(IdleLimit);
    request_->SendWebRequest();
    state_ = State::Downloading;
}

void BundleDownload::AttemptFailed(std::string error)
{
    RemoveQuietly(tempPath_);
    error_ = std::move(error);
    AssetSystem::LogWarning("download of " + bundle_.FileName() + " failed: " + error_);
    if (attemptsLeft_ > 0)
    {
        StartAttempt();
        return;
    }
    state_ = State::Failed;
}

bool BundleDownload::Poll()
{
    if (state_ == State::Downloading)
    {
        if (!request_->IsDone())
        {
            return false;
        }
        const bool ok = request_->Result() == Engine::WebRequestResult::Success && request_->Error().empty();
        // Built before the request is released, since the text comes from it.
        std::string error = request_->Url() + ": " + std::string(Engine::ToString(request_->Result())) + " " +
                            request_->Error();
        request_.reset();
        if (!ok)
        {
            AttemptFailed(std::move(error));
            // AttemptFailed may have started another attempt, so the download has ended only if
            // the state is Failed.
            return state_ == State::Failed;
        }
        // Size and CRC-32 off the main thread: a bundle may be large.
        check_ = std::make_shared<Check>();
        state_ = State::Verifying;
        // The task captures copies and a shared Check, not `this`, so it may outlive the download.
        // Its release store to `done` pairs with the acquire load below and makes `result`
        // readable there.
        ThreadPool::Run(
            [check = check_, path = tempPath_, size = bundle_.FileSize, crc = bundle_.FileCRC]
            {
                check->result = FileVerifier::Verify(path, size, crc);
                check->done.store(true, std::memory_order_release);
            });
        return false;
    }
    if (state_ == State::Verifying)
    {
        if (!check_->done.load(std::memory_order_acquire))
        {
            return false;
        }
        const VerifyResult result = check_->result;
        check_.reset();
        if (result != VerifyResult::Succeed)
        {
            AttemptFailed("verification of " + bundle_.FileName() +
                          " failed: " + std::string(ToString(result)));
            return state_ == State::Failed;
        }
        std::error_code error;
        std::filesystem::rename(tempPath_, finalPath_, error);
        if (error)
        {
            AttemptFailed("cannot move " + bundle_.FileName() + " into the cache: " + error.message());
            return state_ == State::Failed;
        }
        storage_->Verified.insert(bundle_.FileHash);
        // An earlier attempt may have left its error here.
        error_.clear();
        state_ = State::Succeeded;
    }
    return true;
}

std::uint64_t BundleDownload::DownloadedBytes() const noexcept
{
    if (state_ == State::Succeeded || state_ == State::Verifying)
    {
        return bundle_.FileSize;
    }
    // Capped at the expected size, so an overlong response cannot push progress past the end.
    return request_ ? std::min<std::uint64_t>(request_->DownloadedBytes(), bundle_.FileSize) : 0;
}

void BundleDownload::Abort()
{
    if (request_)
    {
        request_->Abort();
        request_.reset();
    }
    // A running check finishes on its own; its result is dropped with `check_`.
    check_.reset();
    // A download that has already ended keeps its state and error.
    if (state_ == State::Downloading || state_ == State::Verifying)
    {
        state_ = State::Failed;
        error_ = "aborted";
        attemptsLeft_ = 0;
    }
    RemoveQuietly(tempPath_);
}

}  // namespace Vyr::Assets
