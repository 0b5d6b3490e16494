#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/WebRequest.h"
#include "loader/web/UpFileResult.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// A request that finished without success. Its message is the description the helpers give a
/// failed request ("result:{0} link:{1} error:{2} ", or "link:… error:…").
class WebRequestException : public Exception
{
public:
    WebRequestException(std::string message, Engine::WebRequestResult result, long responseCode)
        : Exception(std::move(message)), result_(result), responseCode_(responseCode)
    {
    }

    [[nodiscard]] std::string_view TypeName() const noexcept override
    {
        return "Vyr.Client.WebRequestException";
    }
    [[nodiscard]] Engine::WebRequestResult Result() const noexcept { return result_; }
    [[nodiscard]] long ResponseCode() const noexcept { return responseCode_; }

private:
    Engine::WebRequestResult result_;
    long responseCode_;
};

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

/// Every remote fetch of the client: GETs of text or bytes (with retries, with a cache-busting
/// random query value), JSON POSTs and the multipart file POST, all over the engine's web
/// requests and awaited on the main thread. A failed request never comes back as if it were a
/// body: text and JSON answers fault with `WebRequestException`, bytes come back empty, the
/// header post reports the result kind in its code.
class WebRequestHelper
{
public:
    WebRequestHelper() = delete;

    /// Bodies and POSTs end as a time-out when no byte arrives for this long (frame time).
    static constexpr std::chrono::seconds IdleTimeout{30};

    /// Completes when the request of `operation` is done (from the engine's frame pump).
    static VyrTask GetAwaiter(Engine::WebRequestAsyncOperation& operation);

    /// Success: result kind Success and an empty error text.
    [[nodiscard]] static bool IsSuccess(const Engine::WebRequest& request);
    /// "link:{link} error:{error}" for a Success with an error text, else
    /// "result:{kind} link:{link} error:{error} ".
    [[nodiscard]] static std::string Describe(const Engine::WebRequest& request, std::string_view link);

    /// A finished GET (whatever its result) with the no-cache header; `timeout` in whole seconds,
    /// 0 for none. The caller owns the request.
    static VyrTaskT<std::unique_ptr<Engine::WebRequest>> HttpGetWebRequest(std::string link, int timeout);
    /// The forms below take `timeout` in seconds, kept to the millisecond (0.5 is half a second,
    /// not none); 0 for none, a negative value is refused.
    static VyrTaskT<std::string> Get(std::string link, float timeout);
    static VyrTaskT<std::string> Get(std::string link, int tryTimes, float timeout);
    [[nodiscard]] static std::string GetLinkRand(std::string_view link);
    static VyrTaskT<std::string> GetApendRand(std::string link, float timeout);
    static VyrTaskT<std::string> GetApendRand(std::string link, int trytimes, float timeout);
    /// The body, or nullopt (logged) when the request failed.
    static VyrTaskT<std::optional<std::vector<std::byte>>> GetBytes(std::string link);

    static VyrTask PostJson(std::string url, std::string jsondata);
    /// `data` written by `JsonHelper::ToJson`.
    static VyrTask PostJson(std::string url, const Object& data)
    {
        return PostJson(std::move(url), JsonHelper::ToJson(data));
    }
    static VyrTaskT<UpFileResult> PostJsonWithHeads(std::string url, std::string jsondata, HeaderPairs heads);
    static VyrTaskT<std::string> PostJsonWithRequest(std::string url, std::string jsondata);
    /// The answer read as JSON into a T; an empty answer is not parsed and gives a default T.
    template <typename T>
    static VyrTaskT<T> PostJsonWithRequest(std::string url, std::string jsondata);
    template <typename T>
    static VyrTaskT<T> PostJsonWithRequest(std::string url, const Object& data)
    {
        return PostJsonWithRequest<T>(std::move(url), JsonHelper::ToJson(data));
    }

    /// The multipart/form-data body of one file part, and its content type.
    struct MultipartBody
    {
        std::vector<std::byte> Body;
        std::string ContentType;
    };
    /// Refuses a `key` or `filename` holding a double quote, CR or LF (they would forge part headers).
    [[nodiscard]] static MultipartBody BuildMultipartBody(std::string_view boundary, std::string_view key,
                                                          std::string_view filename,
                                                          std::span<const std::byte> bodyRaw);
    /// "----" and the local time in 100 ns ticks since the year 1, in lowercase hexadecimal.
    [[nodiscard]] static std::string NewBoundary();
    /// POSTs one file part; the finished request comes back whatever its result.
    static VyrTaskT<std::unique_ptr<Engine::WebRequest>> PostFile(std::string url,
                                                                  std::vector<std::byte> bodyRaw,
                                                                  std::string key, std::string filename);

    /// Blanks become "%20"; nothing else changes.
    [[nodiscard]] static std::string EscapeBlanks(std::string_view url);
};

template <typename T>
VyrTaskT<T> WebRequestHelper::PostJsonWithRequest(std::string url, std::string jsondata)
{
    const std::string text = co_await PostJsonWithRequest(std::move(url), std::move(jsondata));
    if (text.empty())
    {
        co_return T{};  // no text to parse
    }
    co_return JsonHelper::FromJson<T>(text);
}

}  // namespace Vyr::Client
