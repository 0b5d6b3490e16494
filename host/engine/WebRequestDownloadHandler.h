#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/engine/Texture2D.h"

namespace Vyr::Engine
{

/// What a download handler learns about the answer before its body.
struct WebResponseStart
{
    /// HTTP status of the final answer (after redirects); 0 for file:// addresses.
    long StatusCode = 0;
    /// First byte of the request's "Range: bytes=N-" header, when it sent one.
    std::optional<std::uint64_t> RequestedRangeStart;
    /// The answer's Content-Range header, or empty.
    std::string ContentRange;
    /// The answer's body length, when it announced one.
    std::optional<std::uint64_t> ContentLength;
    /// Every header of the final answer, in the order received.
    std::vector<std::pair<std::string, std::string>> Headers;

    /// The first value of a header (names compare without case).
    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const;
};

/// Where the body of a web request goes. `Begin`, `Receive`, `Complete` and `Abandon` run on the
/// network thread, in that order, at most once each except `Receive`; a non-empty returned text
/// fails the request as a data-processing error. The readers (`Data`, `Text`) belong to the main
/// thread and see the body only once the request is done.
class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;
    DownloadHandler(DownloadHandler&&) = delete;
    DownloadHandler& operator=(DownloadHandler&&) = delete;
    virtual ~DownloadHandler() = default;

    virtual std::string Begin(const WebResponseStart& response) { return {}; }
    virtual std::string Receive(std::span<const std::byte> bytes) = 0;
    /// The transfer ended well; the handler finishes its output.
    virtual std::string Complete() { return {}; }
    /// The transfer failed (`aborted` false) or was aborted by its owner.
    virtual void Abandon(bool aborted) {}
    /// True when the handler recognised an HTTP error status as a finished download (a range
    /// request on a file that is already whole).
    [[nodiscard]] virtual bool AcceptsErrorStatus() const { return false; }

    [[nodiscard]] virtual std::span<const std::byte> Data() const { return {}; }
    [[nodiscard]] std::string Text() const;
};

/// Keeps the body in memory, up to `MaxBodySize()` bytes: a longer body fails the request as
/// a data-processing error instead of filling the memory.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    static constexpr std::uint64_t DefaultMaxBodySize = std::uint64_t{64} << 20U;
    /// The cap on one body, for every request; takes effect for answers that start afterwards.
    [[nodiscard]] static std::uint64_t MaxBodySize() noexcept;
    static void SetMaxBodySize(std::uint64_t bytes) noexcept;

    std::string Begin(const WebResponseStart& response) override;
    std::string Receive(std::span<const std::byte> bytes) override;
    [[nodiscard]] std::span<const std::byte> Data() const override { return body_; }
    /// Hands the body over without a copy; the handler is empty afterwards.
    [[nodiscard]] std::vector<std::byte> TakeData() { return std::move(body_); }

private:
    std::vector<std::byte> body_;
    std::uint64_t limit_ = DefaultMaxBodySize;
};

/// Writes the body of a successful answer to a file. The file is opened when the answer's
/// status is known, so an error answer neither creates nor touches it. In append mode a
/// range request continues the file only when the answer continues it: a whole answer (200)
/// rewrites it from byte 0, an answer starting elsewhere empties it and fails, and a 416 whose
/// total is the file's length means the file is already whole.
class DownloadHandlerFile : public DownloadHandler
{
public:
    explicit DownloadHandlerFile(std::string path, bool append = false);
    ~DownloadHandlerFile() override;
    DownloadHandlerFile(const DownloadHandlerFile&) = delete;
    DownloadHandlerFile& operator=(const DownloadHandlerFile&) = delete;
    DownloadHandlerFile(DownloadHandlerFile&&) = delete;
    DownloadHandlerFile& operator=(DownloadHandlerFile&&) = delete;

    /// Set before sending: delete the file when the owner aborts the request.
    void SetRemoveFileOnAbort(bool remove) noexcept { removeFileOnAbort_ = remove; }
    [[nodiscard]] bool RemoveFileOnAbort() const noexcept { return removeFileOnAbort_; }
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    /// After the request is done: the answer rewrote the file from byte 0 although a range was
    /// asked (the server ignored the range).
    [[nodiscard]] bool RestartedFromZero() const noexcept { return restartedFromZero_; }

    std::string Begin(const WebResponseStart& response) override;
    std::string Receive(std::span<const std::byte> bytes) override;
    std::string Complete() override;
    void Abandon(bool aborted) override;
    [[nodiscard]] bool AcceptsErrorStatus() const override { return alreadyComplete_; }

private:
    std::string Open(bool truncate);
    std::string Close();

    std::string path_;
    bool append_;
    bool removeFileOnAbort_ = false;
    bool discard_ = false;
    bool alreadyComplete_ = false;
    bool restartedFromZero_ = false;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
};

/// Keeps the body and decodes it as a PNG image once it is complete.
class DownloadHandlerTexture : public DownloadHandler
{
public:
    std::string Receive(std::span<const std::byte> bytes) override;
    std::string Complete() override;
    [[nodiscard]] std::span<const std::byte> Data() const override { return body_; }
    /// The image once the request succeeded; null otherwise.
    [[nodiscard]] const Texture2D* Texture() const noexcept { return texture_ ? &*texture_ : nullptr; }

private:
    std::vector<std::byte> body_;
    std::optional<Texture2D> texture_;
};

}  // namespace Vyr::Engine
