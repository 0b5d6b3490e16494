#include "host/engine/WebRequestDownloadHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Vyr::Engine
{

namespace
{

// Large enough that a fast transfer costs few system calls.
constexpr std::size_t kFileBufferSize = std::size_t{1} << 20U;

std::atomic<std::uint64_t> maxBodySize{DownloadHandlerBuffer::DefaultMaxBodySize};

std::string BodyTooLarge(std::uint64_t limit)
{
    return fmt::format("The response body is larger than the limit of {} bytes for an answer kept in memory",
                       limit);
}

std::string ErrnoText(std::string_view what, const std::string& path)
{
    return fmt::format("{} \"{}\": {}", what, path, std::strerror(errno));
}

struct ContentRange
{
    std::optional<std::uint64_t> First;  // absent for "bytes */total"
    std::optional<std::uint64_t> Total;  // absent for "…/*"
};

std::optional<std::uint64_t> ParseNumber(std::string_view text)
{
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty())
    {
        return std::nullopt;
    }
    return value;
}

// "bytes 100-199/200", "bytes */200" (RFC 9110, 14.4).
std::optional<ContentRange> ParseContentRange(std::string_view header)
{
    constexpr std::string_view kUnit = "bytes ";
    if (!header.starts_with(kUnit))
    {
        return std::nullopt;
    }
    header.remove_prefix(kUnit.size());
    const auto slash = header.find('/');
    if (slash == std::string_view::npos)
    {
        return std::nullopt;
    }
    ContentRange range;
    const std::string_view span = header.substr(0, slash);
    const std::string_view total = header.substr(slash + 1);
    if (total != "*")
    {
        range.Total = ParseNumber(total);
        if (!range.Total)
        {
            return std::nullopt;
        }
    }
    if (span != "*")
    {
        const auto dash = span.find('-');
        if (dash == std::string_view::npos || !ParseNumber(span.substr(dash + 1)))
        {
            return std::nullopt;
        }
        range.First = ParseNumber(span.substr(0, dash));
        if (!range.First)
        {
            return std::nullopt;
        }
    }
    return range;
}

}  // namespace

std::string DownloadHandler::Text() const
{
    const auto bytes = Data();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<std::string> WebResponseStart::Header(std::string_view name) const
{
    for (const auto& [key, value] : Headers)
    {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(),
                       [](char x, char y) { return std::tolower(x) == std::tolower(y); }))
        {
            return value;
        }
    }
    return std::nullopt;
}

std::uint64_t DownloadHandlerBuffer::MaxBodySize() noexcept
{
    return maxBodySize.load(std::memory_order_relaxed);
}

void DownloadHandlerBuffer::SetMaxBodySize(std::uint64_t bytes) noexcept
{
    maxBodySize.store(bytes, std::memory_order_relaxed);
}

std::string DownloadHandlerBuffer::Begin(const WebResponseStart& response)
{
    limit_ = MaxBodySize();
    if (response.ContentLength && *response.ContentLength > limit_)
    {
        return BodyTooLarge(limit_);
    }
    return {};
}

std::string DownloadHandlerBuffer::Receive(std::span<const std::byte> bytes)
{
    if (bytes.size() > limit_ - std::min<std::uint64_t>(body_.size(), limit_))
    {
        return BodyTooLarge(limit_);  // an answer without a length, or one longer than announced
    }
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return {};
}

DownloadHandlerFile::DownloadHandlerFile(std::string path, bool append)
    : path_(std::move(path)), append_(append)
{
}

DownloadHandlerFile::~DownloadHandlerFile()
{
    (void)Close();
}

std::string DownloadHandlerFile::Open(bool truncate)
{
    file_ = std::fopen(path_.c_str(), truncate ? "wb" : "ab");
    if (file_ == nullptr)
    {
        return ErrnoText("Cannot open file", path_);
    }
    buffer_ = std::make_unique<char[]>(kFileBufferSize);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kFileBufferSize);
    return {};
}

std::string DownloadHandlerFile::Close()
{
    if (file_ == nullptr)
    {
        return {};
    }
    const int result = std::fclose(file_);
    file_ = nullptr;
    buffer_.reset();
    return result == 0 ? std::string{} : ErrnoText("Cannot write file", path_);
}

std::string DownloadHandlerFile::Begin(const WebResponseStart& response)
{
    const long status = response.StatusCode;
    const bool resuming = append_ && response.RequestedRangeStart.has_value();
    if (status == 416 && resuming)
    {
        // The server has nothing past our offset: the file is whole when its total is our length.
        const auto range = ParseContentRange(response.ContentRange);
        discard_ = true;
        if (range && range->Total && *range->Total == *response.RequestedRangeStart)
        {
            alreadyComplete_ = true;
            return {};
        }
        // Our partial file is not a start of the server's file (it is longer, or the server
        // names no total): resuming from it would fail the same way for ever, so it is emptied
        // and the next attempt starts from 0.
        std::string error = Open(true);
        (void)Close();
        return error;
    }
    if (status >= 300)
    {
        // An error page is not the file.
        discard_ = true;
        return {};
    }
    if (!resuming)
    {
        return Open(!append_);
    }
    if (status == 206)
    {
        const auto range = ParseContentRange(response.ContentRange);
        std::error_code sizeError;
        const auto onDisk = std::filesystem::file_size(path_, sizeError);
        const bool continues = !sizeError && onDisk == *response.RequestedRangeStart;
        if (!range || range->First != response.RequestedRangeStart || !continues)
        {
            // Appending would splice two different stretches of the file; start over instead.
            discard_ = true;
            std::string error = Open(true);
            (void)Close();
            if (!error.empty())
            {
                return error;
            }
            return fmt::format(R"(The answer's range "{}" does not continue the file "{}" of {} bytes)",
                               response.ContentRange, path_, sizeError ? 0 : onDisk);
        }
        return Open(false);
    }
    // The whole file came back although only its end was asked for.
    restartedFromZero_ = true;
    return Open(true);
}

std::string DownloadHandlerFile::Receive(std::span<const std::byte> bytes)
{
    if (discard_ || bytes.empty())
    {
        return {};
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    {
        return ErrnoText("Cannot write file", path_);
    }
    return {};
}

std::string DownloadHandlerFile::Complete()
{
    if (discard_ && !alreadyComplete_)
    {
        // A final answer that is no error yet not the file either (a 304, a redirect that was not
        // followed): nothing was written, so the download did not happen.
        return fmt::format(R"(The answer does not hold the file "{}")", path_);
    }
    return Close();
}

void DownloadHandlerFile::Abandon(bool aborted)
{
    (void)Close();
    if (aborted && removeFileOnAbort_)
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

std::string DownloadHandlerTexture::Receive(std::span<const std::byte> bytes)
{
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return {};
}

std::string DownloadHandlerTexture::Complete()
{
    texture_ = Texture2D::FromPng(body_);
    if (!texture_)
    {
        return "The answer is not a PNG image";
    }
    return {};
}

}  // namespace Vyr::Engine
