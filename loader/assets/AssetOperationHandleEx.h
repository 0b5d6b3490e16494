#pragma once

#include "host/assets/AssetHandles.h"
#include "host/assets/AsyncOperation.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// A failed asset-package operation, awaited: its message is the operation's error, which names
/// the package and the asset or file.
class AssetOperationException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override
    {
        return "Vyr.Client.AssetOperationException";
    }
};

/// Makes the asset-package system's operations awaitable. The task completes when the operation
/// ends (at once when it already has); a failed operation faults it with an
/// `AssetOperationException`, so no caller takes a failure for a success. Main thread.
class AssetOperationHandleEx
{
public:
    AssetOperationHandleEx() = delete;

    /// Any operation: initialisation, version, manifest, downloader, load.
    static VyrTask GetAwaiter(Assets::AsyncOperationBase& operation);
    static VyrTask GetAwaiter(const Assets::AssetHandle& handle)
    {
        return GetAwaiter(static_cast<const Assets::HandleBase&>(handle));
    }
    static VyrTask GetAwaiter(const Assets::AllAssetsHandle& handle)
    {
        return GetAwaiter(static_cast<const Assets::HandleBase&>(handle));
    }
    static VyrTask GetAwaiter(const Assets::RawFileHandle& handle)
    {
        return GetAwaiter(static_cast<const Assets::HandleBase&>(handle));
    }
    /// An empty handle faults at once ("invalid handle").
    static VyrTask GetAwaiter(const Assets::HandleBase& handle);

    /// Completes when the operation ends, whether it succeeded or failed; the caller reads its status.
    static VyrTask WhenDone(Assets::AsyncOperationBase& operation);
};

/// Finishing a load on the spot.
class AssetOperationHandleExtension
{
public:
    AssetOperationHandleExtension() = delete;

    /// The same handle, its load finished (well or badly).
    static Assets::AssetHandle& WaitForAsyncOperationComplete(Assets::AssetHandle& handle)
    {
        handle.WaitForAsyncComplete();
        return handle;
    }
};

}  // namespace Vyr::Client
