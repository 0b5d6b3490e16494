#include "loader/web/WebRequestHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>

#include "core/RandomGenerator.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"

namespace Vyr::Client
{

using Engine::WebRequest;
using Engine::WebRequestResult;

namespace
{

constexpr std::string_view kNoCache = "no-cache, no-store, must-revalidate, access-control-allow-headers";

std::string_view BeforeQuery(std::string_view link)
{
    return link.substr(0, link.find('?'));
}

std::string RequestFailure(std::string_view link, const std::exception_ptr& exception)
{
    return Format("http request fail: {0}\n{1}", std::string(link), ExceptionToString(exception));
}

std::vector<std::byte> Utf8Bytes(std::string_view text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

[[noreturn]] void ThrowFailure(const WebRequest& request, std::string_view link)
{
    throw WebRequestException(WebRequestHelper::Describe(request, link), request.Result(),
                              request.ResponseCode());
}

// A timeout given in seconds, carried to the millisecond and rounded up, so that a positive
// limit never becomes 0, which means none.
std::chrono::milliseconds TimeoutOf(float seconds)
{
    if (std::isnan(seconds) || seconds < 0)
    {
        throw ArgumentOutOfRangeException("The timeout cannot be negative.");
    }
    constexpr auto Longest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return std::chrono::milliseconds(
        static_cast<std::int64_t>(std::min(std::ceil(static_cast<double>(seconds) * 1000.0), Longest)));
}

// A GET as HttpGetWebRequest sends it, with an optional idle limit.
VyrTaskT<std::unique_ptr<WebRequest>> SendGet(std::string link, std::chrono::milliseconds timeout,
                                              std::chrono::milliseconds idle)
{
    try
    {
        auto request = WebRequest::Get(link);
        if (timeout.count() != 0)
        {
            request->SetTimeout(timeout);
        }
        request->SetIdleTimeout(idle);
        request->SetRequestHeader("Cache-Control", std::string(kNoCache));
        co_await WebRequestHelper::GetAwaiter(request->SendWebRequest());
        co_return request;
    }
    catch (...)
    {
        throw Exception(RequestFailure(BeforeQuery(link), std::current_exception()));
    }
}

// The shared road of the JSON POSTs: the finished request, its failure logged.
VyrTaskT<std::unique_ptr<WebRequest>> SendJson(std::string url, std::string jsondata, HeaderPairs heads)
{
    url = WebRequestHelper::EscapeBlanks(url);
    auto request = WebRequest::Post(url, Utf8Bytes(jsondata), "application/json");
    for (auto& [name, value] : heads)
    {
        request->SetRequestHeader(std::move(name), std::move(value));
    }
    request->SetIdleTimeout(WebRequestHelper::IdleTimeout);
    co_await WebRequestHelper::GetAwaiter(request->SendWebRequest());
    if (!WebRequestHelper::IsSuccess(*request))
    {
        Log::Error("请求失败:url=" + url + " error=" + request->Error());
    }
    co_return request;
}

}  // namespace

VyrTask WebRequestHelper::GetAwaiter(Engine::WebRequestAsyncOperation& operation)
{
    VyrTask task = VyrTask::Create(true);
    operation.OnCompleted([task] { task.SetResult(); });
    return task;
}

bool WebRequestHelper::IsSuccess(const WebRequest& request)
{
    return request.Result() == WebRequestResult::Success && request.Error().empty();
}

std::string WebRequestHelper::Describe(const WebRequest& request, std::string_view link)
{
    if (request.Result() == WebRequestResult::Success)
    {
        return "link:" + std::string(link) + " error:" + request.Error();
    }
    return Format("result:{0} link:{1} error:{2} ", std::string(Engine::ToString(request.Result())),
                  std::string(link), request.Error());
}

VyrTaskT<std::unique_ptr<WebRequest>> WebRequestHelper::HttpGetWebRequest(std::string link, int timeout)
{
    return SendGet(std::move(link), std::chrono::seconds(timeout), std::chrono::milliseconds{0});
}

VyrTaskT<std::string> WebRequestHelper::Get(std::string link, float timeout)
{
    try
    {
        const auto request = co_await SendGet(link, TimeoutOf(timeout), std::chrono::milliseconds{0});
        if (IsSuccess(*request))
        {
            co_return request->Text();
        }
        ThrowFailure(*request, link);
    }
    catch (const WebRequestException&)
    {
        throw;
    }
    catch (...)
    {
        throw Exception(RequestFailure(link, std::current_exception()));
    }
}

namespace
{

// Attempts follow each other at once; `lastError` ends up in the final exception.
VyrTaskT<std::string> GetWithTries(std::string link, int tryTimes, float timeout, bool randomise,
                                   std::string_view separator)
{
    std::string lastError;
    for (int attempt = 0; attempt < tryTimes; ++attempt)
    {
        try
        {
            const std::string target = randomise ? WebRequestHelper::GetLinkRand(link) : link;
            const auto request = co_await SendGet(target, TimeoutOf(timeout), std::chrono::milliseconds{0});
            if (WebRequestHelper::IsSuccess(*request))
            {
                co_return request->Text();
            }
            lastError = WebRequestHelper::Describe(*request, link);
            Log::Error(lastError);
        }
        catch (...)
        {
            lastError = ExceptionToString(std::current_exception());
            std::string message = "link:" + link;
            message += ',';
            message += lastError;
            Log::Error(message);
        }
    }
    throw Exception("http request fail: " + link + std::string(separator) + lastError);
}

}  // namespace

VyrTaskT<std::string> WebRequestHelper::Get(std::string link, int tryTimes, float timeout)
{
    return GetWithTries(std::move(link), tryTimes, timeout, false, "\n");
}

std::string WebRequestHelper::GetLinkRand(std::string_view link)
{
    const std::uint32_t value = RandomGenerator::RandUInt32();
    return std::string(link) + (link.find('?') != std::string_view::npos ? "&v=" : "?v=") +
           std::to_string(value);
}

VyrTaskT<std::string> WebRequestHelper::GetApendRand(std::string link, float timeout)
{
    const auto request =
        co_await SendGet(GetLinkRand(link), TimeoutOf(timeout), std::chrono::milliseconds{0});
    if (IsSuccess(*request))
    {
        co_return request->Text();
    }
    ThrowFailure(*request, link);
}

VyrTaskT<std::string> WebRequestHelper::GetApendRand(std::string link, int trytimes, float timeout)
{
    return GetWithTries(std::move(link), std::max(trytimes, 1), timeout, true, " ");
}

VyrTaskT<std::optional<std::vector<std::byte>>> WebRequestHelper::GetBytes(std::string link)
{
    std::optional<std::vector<std::byte>> bytes;
    try
    {
        const auto request = co_await SendGet(link, std::chrono::milliseconds{0}, IdleTimeout);
        if (IsSuccess(*request))
        {
            bytes = dynamic_cast<Engine::DownloadHandlerBuffer&>(*request->GetDownloadHandler()).TakeData();
        }
        else
        {
            Log::Error(Describe(*request, link));
        }
    }
    catch (...)
    {
        Log::Error(ExceptionToString(std::current_exception()));
    }
    co_return bytes;
}

VyrTask WebRequestHelper::PostJson(std::string url, std::string jsondata)
{
    (void)co_await SendJson(std::move(url), std::move(jsondata), {});
}

VyrTaskT<UpFileResult> WebRequestHelper::PostJsonWithHeads(std::string url, std::string jsondata,
                                                           HeaderPairs heads)
{
    const auto request = co_await SendJson(std::move(url), std::move(jsondata), std::move(heads));
    if (IsSuccess(*request))
    {
        co_return UpFileResult{1, std::nullopt};
    }
    co_return UpFileResult{static_cast<std::int32_t>(request->Result()), request->Error()};
}

VyrTaskT<std::string> WebRequestHelper::PostJsonWithRequest(std::string url, std::string jsondata)
{
    const std::string link = EscapeBlanks(url);
    const auto request = co_await SendJson(std::move(url), std::move(jsondata), {});
    if (!IsSuccess(*request))
    {
        ThrowFailure(*request, link);
    }
    co_return request->Text();
}

std::string WebRequestHelper::EscapeBlanks(std::string_view url)
{
    std::string escaped;
    escaped.reserve(url.size());
    for (const char c : url)
    {
        if (c == ' ')
        {
            escaped += "%20";
        }
        else
        {
            escaped += c;
        }
    }
    return escaped;
}

std::string WebRequestHelper::NewBoundary()
{
    // 100 ns ticks from 0001-01-01 to 1970-01-01.
    constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    const std::int64_t ticks =
        kUnixEpochTicks + sinceEpoch / 100 + static_cast<std::int64_t>(local.tm_gmtoff) * 10'000'000;
    return fmt::format("----{:x}", ticks);
}

WebRequestHelper::MultipartBody WebRequestHelper::BuildMultipartBody(std::string_view boundary,
                                                                     std::string_view key,
                                                                     std::string_view filename,
                                                                     std::span<const std::byte> bodyRaw)
{
    const auto unsafe = [](std::string_view text)
    { return text.find_first_of("\"\r\n") != std::string_view::npos; };
    if (unsafe(key) || unsafe(filename))
    {
        throw ArgumentException("A multipart field or file name cannot hold a double quote, CR or LF.");
    }
    // The part header's template starts with the separator of a following part; this part is
    // the first, so its leading CR LF goes.
    const std::string header =
        Format("\r\n--" + std::string(boundary) +
                   "\r\nContent-Disposition: form-data; name=\"{0}\"; filename=\"{1}\"\r\nContent-Type: "
                   "application/octet-stream\r\n\r\n",
               std::string(key), std::string(filename))
            .substr(2);
    const std::string closing = "\r\n--" + std::string(boundary) + "--\r\n";
    MultipartBody result;
    result.Body.reserve(header.size() + bodyRaw.size() + closing.size());
    const auto append = [&result](std::string_view text)
    {
        const auto bytes = Utf8Bytes(text);
        result.Body.insert(result.Body.end(), bytes.begin(), bytes.end());
    };
    append(header);
    result.Body.insert(result.Body.end(), bodyRaw.begin(), bodyRaw.end());
    append(closing);
    result.ContentType = Format("multipart/form-data; boundary={0}", std::string(boundary));
    return result;
}

VyrTaskT<std::unique_ptr<WebRequest>> WebRequestHelper::PostFile(std::string url,
                                                                 std::vector<std::byte> bodyRaw,
                                                                 std::string key, std::string filename)
{
    auto [body, contentType] = BuildMultipartBody(NewBoundary(), key, filename, bodyRaw);
    bodyRaw.clear();
    bodyRaw.shrink_to_fit();
    auto request = WebRequest::Post(EscapeBlanks(url), std::move(body), std::move(contentType));
    request->SetIdleTimeout(IdleTimeout);
    // Done, or stopped on an error: the engine publishes an error only with the end of the request.
    co_await GetAwaiter(request->SendWebRequest());
    co_return request;
}

}  // namespace Vyr::Client
