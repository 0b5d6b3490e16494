/*
 * Keeps a single web request alive at a time and walks through the address list, one address per
 * failure. The constructor sends the first request; Poll then stores the text or adds to the error
 * and sends the next.
 */
#include "host/assets/RemoteFetch.h"

#include <chrono>

namespace Vyr::Assets
{

RemoteFetch::RemoteFetch(std::vector<std::string> urls, int timeoutSeconds, bool appendTimeTicks)
    : urls_(std::move(urls)), timeoutSeconds_(timeoutSeconds), appendTimeTicks_(appendTimeTicks)
{
    // Ending here keeps Poll from touching request_, which was never created.
    if (urls_.empty())
    {
        done_ = true;
        error_ = "no remote address";
        return;
    }
    SendNext();
}

void RemoteFetch::SendNext()
{
    std::string url = urls_[next_++];
    if (appendTimeTicks_)
    {
        const auto ticks = std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
        // The changing number makes each address new to caches: "a?b=1" gets "&" and the ticks,
        // "a" gets "?".
        url += (url.find('?') == std::string::npos ? "?" : "&") + std::to_string(ticks);
    }
    request_ = Engine::WebRequest::Get(std::move(url));
    request_->SetTimeout(timeoutSeconds_);
    request_->SetRequestHeader("Cache-Control", "no-cache");
    request_->SendWebRequest();
}

bool RemoteFetch::Poll()
{
    if (done_)
    {
        return true;
    }
    if (!request_->IsDone())
    {
        return false;
    }
    if (request_->Result() == Engine::WebRequestResult::Success && request_->Error().empty())
    {
        text_ = request_->Text();
        succeeded_ = true;
        error_.clear();
        done_ = true;
        request_.reset();
        return true;
    }
    if (!error_.empty())
    {
        error_ += "; ";
    }
    // Reads the request before the reset below destroys it.
    error_ +=
        request_->Url() + ": " + std::string(Engine::ToString(request_->Result())) + " " + request_->Error();
    request_.reset();
    if (next_ < urls_.size())
    {
        SendNext();
        return false;
    }
    done_ = true;
    return true;
}

}  // namespace Vyr::Assets
