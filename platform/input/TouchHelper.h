#pragma once

#include <vector>

#include "platform/input/TouchInputInfo.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// The touches of the current frame as plain records, in one list reused by every call. The list
/// holds ten records: touches past the tenth are left out. Main thread only.
class TouchHelper
{
public:
    TouchHelper() = delete;

    static constexpr std::size_t Capacity = 10;

    static inline bool IsInputSystem = false;

    static void Init() {}
    /// Completes at once.
    static VyrTask RegisterInputEvents();

    /// Touch `index` of this frame, or the empty record when there are not that many.
    [[nodiscard]] static TouchInputInfo GetTouch(int index);
    /// The list, emptied and then filled with this frame's touches from the front; valid until
    /// the next call.
    [[nodiscard]] static const std::vector<TouchInputInfo>& GetTouchs();
    /// The scroll wheel's movement of this frame (the input axis "Mouse ScrollWheel").
    [[nodiscard]] static float GetScrollDelta();
};

}  // namespace Vyr::Client
