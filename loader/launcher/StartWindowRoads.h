#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/errors/Exception.h"
#include "runtime/progress/PreProgress.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// The start window's calls into the code loader. `CodeLoaderRoads` is the real one
/// (`CodeLoader`), which the window uses unless `StartWindow::SetRoads` hands it others: a test
/// follows the loading step without a package of hot-update code that way. A road left unset
/// fails its step with NotImplementedException.
struct StartWindowRoads
{
    /// Registers the code loader with the frame loop and awaits its `LoadDllAsync`.
    std::function<VyrTask()> LoadCode;
    /// The code loader's `StartAsync`: the hot-update entry's "Init" and "Start".
    std::function<void()> StartCode;
    /// The code loader's `EndAsync`: the entry's "End".
    std::function<void()> EndCode;
    /// The code loader's `GetLoadProgressAsync`: the entry's "GetLoadProgress".
    std::function<PreProgress()> GetLoadProgress;

    /// The calls into the real code loader; all but `LoadCode` throw NullReferenceException while
    /// it is not registered.
    [[nodiscard]] static StartWindowRoads CodeLoaderRoads();
};

/// `road`, or NotImplementedException naming it when the start-up did not hand it over.
template <typename Road>
const Road& RequireRoad(const Road& road, std::string_view name)
{
    if (!road)
    {
        throw NotImplementedException("the start window's road \"" + std::string(name) +
                                      "\" is not wired in");
    }
    return road;
}

}  // namespace Vyr::Client
