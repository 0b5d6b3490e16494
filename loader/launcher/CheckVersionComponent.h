#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

class RemoteVersionInfo;

/// The remote version check of the start-up. It fetches the version description from the
/// content servers into `RemoteVersion`, follows the redirection for this application's version,
/// takes the content-server list and the separate resource versions the description names, and
/// compares the application's code version with the description's limits: below the minimum (or
/// on the forced list) the player can only open the update link and quit; below the maximum,
/// when the description says so, the player may update or carry on.
///
/// A pass that fails (unreachable servers, an empty or malformed description, a failed
/// redirection or resource-version fetch) is logged and shown in a box, and the next pass starts
/// when the box is answered: the check ends only with a pass that succeeded. A new content-server
/// list takes effect only then. Main thread only.
class CheckVersionComponent : public Singleton<CheckVersionComponent>
{
public:
    /// Seconds each fetch of the check may take.
    static constexpr float FetchTimeout = 15.0F;

    CheckVersionComponent() = default;
    CheckVersionComponent(const CheckVersionComponent&) = delete;
    CheckVersionComponent& operator=(const CheckVersionComponent&) = delete;
    CheckVersionComponent(CheckVersionComponent&&) = delete;
    CheckVersionComponent& operator=(CheckVersionComponent&&) = delete;
    ~CheckVersionComponent() override;

    /// The whole check; completes when the start-up may go on. It does not complete while the
    /// forced-update box is up; the optional-update box lets it complete by its cancel button. A
    /// second call lets an earlier one that waits on a box complete, then checks again. A fault
    /// after the fetch (in the version decision) faults the task.
    VyrTask Start();

    /// Posts `str` as a network-error record ("TestError") to the package's log address, when it
    /// has one. A failure is written to the console, never passed on.
    static VyrTask SendLogNoCatch(std::string str);

    /// Lets go of the wait on a box, whose waiter will never be resumed.
    void Dispose() override;

private:
    // Neither touches the component: a pass or a box may outlive it (the frame loop closes while
    // a box is up, and the box is answered later).

    /// One fetch pass into `RemoteVersion`: the description, its redirection, the resource
    /// versions; throws when any of them fails. `cdnUrls` receives the content-server list the
    /// description in force names (left empty for none), to be taken once the pass succeeded.
    static VyrTask FetchDescription(std::string address, std::int32_t appVer,
                                    std::vector<std::string>* cdnUrls);
    /// Shows the box of the version decision and waits on `wait`, or returns at once.
    static VyrTask Decide(std::shared_ptr<const RemoteVersionInfo> info, std::uint32_t appVer, VyrTask wait);

    /// `url` with a random "v" query value, so no cache serves an old page.
    [[nodiscard]] static std::string UrlAddVer(std::string_view url);

    /// What `Start` waits on while an update box is up; completed by the optional box's cancel
    /// button or by the next `Start`.
    VyrTask tcs;
};

}  // namespace Vyr::Client
