#pragma once

#include <optional>
#include <string>

#include "host/engine/WebRequestDownloadHandler.h"
#include "loader/web/DownloadResumeRecord.h"

namespace Vyr::Client
{

/// The file handler of a resumable download. With `resumeFrom` the request asks for the rest of
/// the partial file under that record's validator, and an answer is spliced on only when the
/// record admits it; any other continuation empties the partial file and drops the record, so
/// the next attempt starts from 0. Without it the file is rewritten from byte 0 once a good
/// answer starts (an error answer leaves it alone). An answer that brings the whole file leaves
/// its own record beside it before the first byte is written.
class ResumingDownloadHandler final : public Engine::DownloadHandlerFile
{
public:
    ResumingDownloadHandler(std::string path, std::optional<DownloadResumeRecord> resumeFrom);

    std::string Begin(const Engine::WebResponseStart& response) override;

private:
    std::string StartOver(const Engine::WebResponseStart& response);

    std::optional<DownloadResumeRecord> resumeFrom_;
};

}  // namespace Vyr::Client
