#include "loader/web/ResumingDownloadHandler.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "core/errors/Exception.h"

namespace Vyr::Client
{

ResumingDownloadHandler::ResumingDownloadHandler(std::string path,
                                                 std::optional<DownloadResumeRecord> resumeFrom)
    : DownloadHandlerFile(std::move(path), resumeFrom.has_value()), resumeFrom_(std::move(resumeFrom))
{
}

std::string ResumingDownloadHandler::Begin(const Engine::WebResponseStart& response)
{
    const long status = response.StatusCode;
    const bool resuming = resumeFrom_ && response.RequestedRangeStart;
    if (resuming && (status == 206 || status == 416) && !resumeFrom_->Admits(response))
    {
        return StartOver(response);
    }
    std::string error = DownloadHandlerFile::Begin(response);
    if (!error.empty())
    {
        // The partial file was not continued (the handler may have emptied it): its record goes.
        if (resuming)
        {
            DownloadResumeRecord::Remove(Path());
        }
        return error;
    }
    if (status >= 300 || (resuming && status == 206))
    {
        return {};  // an error page, left alone; or the continuation the record admitted
    }
    // The whole file from byte 0; the file is already emptied, so the new record cannot be
    // taken for one of the old bytes.
    try
    {
        if (const auto record = DownloadResumeRecord::FromAnswer(response))
        {
            record->Save(Path());
        }
        else
        {
            DownloadResumeRecord::Remove(Path());
        }
    }
    catch (const Exception& failure)
    {
        return "Cannot write the resume record of \"" + Path() + "\": " + failure.Message();
    }
    return {};
}

std::string ResumingDownloadHandler::StartOver(const Engine::WebResponseStart& response)
{
    std::error_code error;
    std::filesystem::resize_file(Path(), 0, error);
    DownloadResumeRecord::Remove(Path());
    return fmt::format(
        R"(The answer "{} {}" does not continue the partial file "{}" (its record: {} {}, {} bytes); it starts over)",
        response.StatusCode, response.ContentRange, Path(), resumeFrom_->HeaderName(), resumeFrom_->Validator,
        resumeFrom_->TotalLength);
}

}  // namespace Vyr::Client
