#include "loader/web/DownloadResumeRecord.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/io/ReplacingFile.h"

namespace Vyr::Client
{
namespace
{

constexpr std::string_view ETagHeader = "ETag";
constexpr std::string_view LastModifiedHeader = "Last-Modified";
// Larger files are not records; reading stops there.
constexpr std::streamsize MaxRecordSize = 4096;

[[nodiscard]] std::optional<std::uint64_t> ParseNumber(std::string_view text)
{
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end)
    {
        return std::nullopt;
    }
    return value;
}

// The total of "bytes 100-199/200" or "bytes */200".
[[nodiscard]] std::optional<std::uint64_t> RangeTotal(std::string_view contentRange)
{
    const auto slash = contentRange.rfind('/');
    if (!contentRange.starts_with("bytes ") || slash == std::string_view::npos)
    {
        return std::nullopt;
    }
    return ParseNumber(contentRange.substr(slash + 1));
}

[[nodiscard]] bool IsUsableValue(std::string_view value)
{
    return !value.empty() && value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<DownloadResumeRecord> DownloadResumeRecord::FromAnswer(const Engine::WebResponseStart& answer)
{
    if (!answer.ContentLength)
    {
        return std::nullopt;
    }
    DownloadResumeRecord record;
    record.TotalLength = *answer.ContentLength;
    // A weak entity tag may not stand in "If-Range" (RFC 9110, 13.1.5); the date may.
    if (const auto etag = answer.Header(ETagHeader); etag && !etag->starts_with("W/") && IsUsableValue(*etag))
    {
        record.Kind = ValidatorKind::ETag;
        record.Validator = *etag;
        return record;
    }
    if (const auto date = answer.Header(LastModifiedHeader); date && IsUsableValue(*date))
    {
        record.Kind = ValidatorKind::LastModified;
        record.Validator = *date;
        return record;
    }
    return std::nullopt;
}

std::string_view DownloadResumeRecord::HeaderName() const noexcept
{
    return Kind == ValidatorKind::ETag ? ETagHeader : LastModifiedHeader;
}

bool DownloadResumeRecord::Admits(const Engine::WebResponseStart& answer) const
{
    if (RangeTotal(answer.ContentRange) != TotalLength)
    {
        return false;
    }
    const auto validator = answer.Header(HeaderName());
    return !validator || *validator == Validator;
}

std::string DownloadResumeRecord::PathFor(std::string_view partialFile)
{
    return std::string(partialFile) + ".resume";
}

// The record is three lines: the validator's header name, its value, the total length.
std::optional<DownloadResumeRecord> DownloadResumeRecord::Load(const std::string& partialFile)
{
    std::ifstream in(PathFor(partialFile), std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(MaxRecordSize), '\0');
    in.read(text.data(), MaxRecordSize);
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string kind;
    std::string validator;
    std::string total;
    std::string rest;
    if (!std::getline(lines, kind) || !std::getline(lines, validator) || !std::getline(lines, total) ||
        std::getline(lines, rest) || !IsUsableValue(validator))
    {
        return std::nullopt;
    }
    DownloadResumeRecord record;
    if (kind == ETagHeader)
    {
        record.Kind = ValidatorKind::ETag;
    }
    else if (kind == LastModifiedHeader)
    {
        record.Kind = ValidatorKind::LastModified;
    }
    else
    {
        return std::nullopt;
    }
    const auto length = ParseNumber(total);
    if (!length)
    {
        return std::nullopt;
    }
    record.Validator = std::move(validator);
    record.TotalLength = *length;
    return record;
}

void DownloadResumeRecord::Save(const std::string& partialFile) const
{
    const std::string text =
        std::string(HeaderName()) + "\n" + Validator + "\n" + std::to_string(TotalLength) + "\n";
    ReplacingFile file(PathFor(partialFile));
    file.Stream().Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file.Commit(ReplacingFile::Durability::Synced);
}

void DownloadResumeRecord::Remove(const std::string& partialFile)
{
    std::error_code ignored;
    std::filesystem::remove(PathFor(partialFile), ignored);
}

}  // namespace Vyr::Client
