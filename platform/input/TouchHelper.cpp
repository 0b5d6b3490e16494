/*
 * Turns the engine's touches of the current frame into plain records. GetTouchs resets one shared
 * list and refills it from the front through GetTouch, which checks the index and maps the
 * engine's phase with PhaseOf. Because the list is shared, a caller that keeps the returned
 * reference sees it change on the next call.
 */
#include "platform/input/TouchHelper.h"

#include <algorithm>

#include "host/engine/Input.h"

namespace Vyr::Client
{
namespace
{

std::vector<TouchInputInfo>& Touchs()
{
    static std::vector<TouchInputInfo> touchs(TouchHelper::Capacity);
    return touchs;
}

TouchInputPhase PhaseOf(Engine::TouchPhase phase)
{
    switch (phase)
    {
        case Engine::TouchPhase::Began:
            return TouchInputPhase::Began;
        case Engine::TouchPhase::Moved:
            return TouchInputPhase::Moved;
        case Engine::TouchPhase::Stationary:
            return TouchInputPhase::Stationary;
        case Engine::TouchPhase::Ended:
            return TouchInputPhase::Ended;
        case Engine::TouchPhase::Canceled:
            return TouchInputPhase::Canceled;
    }
    return TouchInputPhase::None;
}

}  // namespace

VyrTask TouchHelper::RegisterInputEvents()
{
    co_return;
}

TouchInputInfo TouchHelper::GetTouch(int index)
{
    if (index < 0 || index >= Engine::Input::TouchCount())
    {
        // An index past the end is answered, not refused, so a caller may probe without asking for
        // the count first.
        return {};
    }
    const Engine::Touch touch = Engine::Input::GetTouch(index);
    return {.phase = PhaseOf(touch.phase),
            .screenPosition = touch.position,
            .touchId = touch.fingerId,
            .deltaPosition = touch.deltaPosition,
            .deltaTime = touch.deltaTime};
}

const std::vector<TouchInputInfo>& TouchHelper::GetTouchs()
{
    std::vector<TouchInputInfo>& touchs = Touchs();
    std::fill(touchs.begin(), touchs.end(), TouchInputInfo{});
    // With 12 touches down, 10 are copied; with 3, records 3 to 9 stay empty from the fill above.
    const int count = std::min(Engine::Input::TouchCount(), static_cast<int>(Capacity));
    for (int i = 0; i < count; ++i)
    {
        touchs[static_cast<std::size_t>(i)] = GetTouch(i);
    }
    return touchs;
}

float TouchHelper::GetScrollDelta()
{
    return Engine::Input::GetAxis("Mouse ScrollWheel");
}

}  // namespace Vyr::Client
