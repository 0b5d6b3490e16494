#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// A list of content-server base addresses (mirrors), tried in order. Shared and immutable, so an
/// operation keeps the list it started with when the list is replaced meanwhile.
using UrlList = std::shared_ptr<const std::vector<std::string>>;

[[nodiscard]] inline UrlList MakeUrlList(std::vector<std::string> urls)
{
    return std::make_shared<const std::vector<std::string>>(std::move(urls));
}

/// Text fetched by GET from the first base address that answers. A relative path is appended to
/// each base address by plain concatenation; an absolute address ("http://" or "https://") is
/// fetched as it is.
class MultiUrlHttpClient
{
public:
    MultiUrlHttpClient() = delete;

    /// The base addresses; null until set. Main thread.
    [[nodiscard]] static const UrlList& Urls() noexcept;
    static void Init(UrlList urls);
    static void Init(std::vector<std::string> urls) { Init(MakeUrlList(std::move(urls))); }

    [[nodiscard]] static bool IsAbsolute(std::string_view link) noexcept;
    [[nodiscard]] static std::string GetLinkFirst(std::string_view link);
    /// "" for an empty link; the link itself when absolute or without base addresses; else the
    /// first base address followed by the link.
    [[nodiscard]] static std::string GetLinkFirst(const UrlList& urls, std::string_view link);

    /// Absolute: one `WebRequestHelper::Get`; relative: `GetByUrls` over `Urls`.
    static VyrTaskT<std::string> Get(std::string link, float timeout);
    static VyrTaskT<std::string> GetByUrls(std::string link, float timeout);
    /// The first successful body. Every failed address is logged; when all failed the task
    /// faults with " {last description} {text of an exception "http error ex:" + last description}".
    static VyrTaskT<std::string> GetByUrls(UrlList urls, std::string link, float timeout);

    static VyrTaskT<std::string> GetApendRand(std::string link, float timeout);
    static VyrTaskT<std::string> GetApendRandByUrls(std::string link, float timeout);
    /// As `GetByUrls`, each address with its own random query value; texts name it without.
    static VyrTaskT<std::string> GetApendRandByUrls(UrlList urls, std::string link, float timeout);
};

}  // namespace Vyr
