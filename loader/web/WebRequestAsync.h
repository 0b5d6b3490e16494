#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "host/engine/Texture2D.h"
#include "host/engine/WebRequest.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntityMarkers.h"
#include "runtime/events/systems/IUpdateSystem.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// One awaitable web request as an entity of the tree: an operation starts the request and
/// awaits `tcs`, which the entity's update system completes in the frame in which the request is
/// done (or fails when the owner sets `isCancel`). The owner then reads `text`, `data` or
/// `texture` and disposes the entity. Every request checks the server's certificate chain,
/// validity and host name; a failed check fails the request.
class WebRequestAsync : public Entity, public IAwake<>, public IUpdate
{
public:
    std::unique_ptr<Engine::WebRequest> Request;
    /// Set by the owner to give up; the next update fails the task (the request runs on).
    bool isCancel = false;
    VyrTask tcs;

    /// The download progress, 0 to 1; 0 without a request.
    [[nodiscard]] float Progress() const;
    /// Received bytes (plus bytes present before the request); 0 without a request.
    [[nodiscard]] std::uint64_t ByteDownloaded() const;
    [[nodiscard]] std::span<const std::byte> data() const;
    [[nodiscard]] std::string text() const;
    /// The image of a finished `GetTextureAsync`, or null.
    [[nodiscard]] const Engine::Texture2D* texture() const;

    /// GET of `url` with its blanks replaced by "%20".
    VyrTask DownloadAsync(const std::string& url);
    /// Texture GET of `url` as given.
    VyrTask GetTextureAsync(std::string url);
    VyrTask PostJson(const std::string& url, const std::string& jsondata);
    VyrTask PostJson(const std::string& url, const Object& data);
    /// The pairs as an application/x-www-form-urlencoded form.
    VyrTask PostJson(const std::string& url, const std::vector<std::pair<std::string, std::string>>& data);
    VyrTask PostFile(const std::string& url, std::vector<std::byte> bodyRaw, const std::string& key,
                     const std::string& filename);

    /// One frame's check; from `WebRequestAsyncUpdateSystem`.
    void Update();

    void Dispose() override;

private:
    VyrTask Run(std::unique_ptr<Engine::WebRequest> request);

    std::uint64_t _fileOriginLength = 0;
    bool completed_ = true;
};

class WebRequestAsyncUpdateSystem : public UpdateSystem<WebRequestAsync>
{
protected:
    void Update(WebRequestAsync* self) override { self->Update(); }
};

}  // namespace Vyr
