#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/engine/WebRequestDownloadHandler.h"

namespace Vyr::Client
{

/// What a resumable download keeps beside its partial file: the server's validator of the file
/// it is fetching (its strong ETag, else its Last-Modified date) and the file's whole length. A
/// later attempt continues the partial file only under that validator ("If-Range") and only
/// while the lengths agree, so bytes of another version of the file are never spliced on.
struct DownloadResumeRecord
{
    enum class ValidatorKind : std::uint8_t
    {
        ETag,
        LastModified,
    };

    ValidatorKind Kind = ValidatorKind::ETag;
    /// The header's value as the server sent it (an ETag keeps its quotes).
    std::string Validator;
    std::uint64_t TotalLength = 0;

    /// The record of a first answer that holds the whole file from byte 0; nothing when the
    /// answer names no usable validator (a weak ETag cannot be used for a range) or no length.
    [[nodiscard]] static std::optional<DownloadResumeRecord> FromAnswer(
        const Engine::WebResponseStart& answer);

    /// The header the validator comes in ("ETag" or "Last-Modified").
    [[nodiscard]] std::string_view HeaderName() const noexcept;
    /// Whether an answer may continue the file this record describes: a total in its
    /// Content-Range equal to ours, and no validator of our kind that differs from ours.
    [[nodiscard]] bool Admits(const Engine::WebResponseStart& answer) const;

    /// The record's file beside the partial file.
    [[nodiscard]] static std::string PathFor(std::string_view partialFile);
    /// The record kept for `partialFile`; nothing when there is none or it cannot be read.
    [[nodiscard]] static std::optional<DownloadResumeRecord> Load(const std::string& partialFile);
    /// Writes the record under a temporary name and renames it into place, synced, so a crash
    /// leaves the old record or the new one.
    void Save(const std::string& partialFile) const;
    static void Remove(const std::string& partialFile);

    friend bool operator==(const DownloadResumeRecord&, const DownloadResumeRecord&) = default;
};

}  // namespace Vyr::Client
