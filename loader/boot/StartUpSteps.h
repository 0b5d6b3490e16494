#pragma once

#include "tasks/VyrTask.h"

namespace Vyr
{

/// The start-up's calls into the launcher windows, the launcher's update components and the
/// code loader: where the entry hands over to the start window. Main thread.
class StartUpSteps
{
public:
    StartUpSteps() = delete;

    /// The logo window, awaited.
    static VyrTask ShowLogoWindow();
    /// The start window, shown at once.
    static void ShowStartWindow();
    /// Registers the version check, the packaged-resource initialisation, the resource update
    /// and the unpacking with the frame loop, in this order.
    static void AddUpdateComponents();
    /// Hands the code loader to the start window and starts its steps. A build without the
    /// launcher windows throws NotImplementedException.
    static void StartStartWindow();
};

}  // namespace Vyr
