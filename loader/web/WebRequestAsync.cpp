#include "loader/web/WebRequestAsync.h"

#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/JsonHelper.h"
#include "loader/web/WebRequestHelper.h"
#include "runtime/events/ObjectSystemAttribute.h"

namespace Vyr
{

using Client::WebRequestHelper;
using Engine::WebRequest;

float WebRequestAsync::Progress() const
{
    return Request ? Request->DownloadProgress() : 0.0F;
}

std::uint64_t WebRequestAsync::ByteDownloaded() const
{
    return Request ? Request->DownloadedBytes() + _fileOriginLength : 0;
}

std::span<const std::byte> WebRequestAsync::data() const
{
    return Request ? Request->Data() : std::span<const std::byte>{};
}

std::string WebRequestAsync::text() const
{
    return Request ? Request->Text() : std::string{};
}

const Engine::Texture2D* WebRequestAsync::texture() const
{
    const auto* handler = Request ? Request->TextureHandler() : nullptr;
    return handler != nullptr ? handler->Texture() : nullptr;
}

VyrTask WebRequestAsync::Run(std::unique_ptr<WebRequest> request)
{
    tcs = VyrTask::Create(true);
    completed_ = false;
    Request = std::move(request);
    Request->SendWebRequest();
    const VyrTask wait = tcs;
    co_await wait;
}

VyrTask WebRequestAsync::DownloadAsync(const std::string& url)
{
    return Run(WebRequest::Get(WebRequestHelper::EscapeBlanks(url)));
}

VyrTask WebRequestAsync::GetTextureAsync(std::string url)
{
    return Run(WebRequest::GetTexture(std::move(url)));
}

VyrTask WebRequestAsync::PostJson(const std::string& url, const std::string& jsondata)
{
    return Run(WebRequest::Post(WebRequestHelper::EscapeBlanks(url), std::string_view(jsondata),
                                "application/json"));
}

VyrTask WebRequestAsync::PostJson(const std::string& url, const Object& data)
{
    return PostJson(url, JsonHelper::ToJson(data));
}

VyrTask WebRequestAsync::PostJson(const std::string& url,
                                  const std::vector<std::pair<std::string, std::string>>& data)
{
    return Run(WebRequest::PostForm(WebRequestHelper::EscapeBlanks(url), data));
}

VyrTask WebRequestAsync::PostFile(const std::string& url, std::vector<std::byte> bodyRaw,
                                  const std::string& key, const std::string& filename)
{
    auto [body, contentType] =
        WebRequestHelper::BuildMultipartBody(WebRequestHelper::NewBoundary(), key, filename, bodyRaw);
    return Run(
        WebRequest::Post(WebRequestHelper::EscapeBlanks(url), std::move(body), std::move(contentType)));
}

void WebRequestAsync::Update()
{
    if (completed_ || !Request)
    {
        return;
    }
    if (isCancel)
    {
        completed_ = true;
        tcs.SetException(std::make_exception_ptr(Exception("request error: " + Request->Error())));
        return;
    }
    if (!Request->IsDone())
    {
        return;
    }
    completed_ = true;
    if (Request->Error().empty())
    {
        tcs.SetResult();
    }
    else
    {
        tcs.SetException(std::make_exception_ptr(Exception("request error: " + Request->Error())));
    }
}

void WebRequestAsync::Dispose()
{
    if (IsDisposed())
    {
        return;
    }
    Entity::Dispose();
    if (!completed_)
    {
        // No update will complete the task any more: release the operation waiting on it (and its
        // waiters) instead of leaving them suspended for ever.
        completed_ = true;
        tcs.Abandon();
    }
    Request.reset();
    isCancel = false;
    _fileOriginLength = 0;
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::WebRequestAsync, "Vyr.WebRequestAsync")
{
    type.Base<Vyr::Entity>();
}

VYR_REGISTER_TYPE(Vyr::WebRequestAsyncUpdateSystem, "Vyr.WebRequestAsyncUpdateSystem")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
