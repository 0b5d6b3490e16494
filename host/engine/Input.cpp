/*
 * Keeps touches and axis values in one static state, which the setters overwrite and the getters
 * read. Nothing here advances by frame, so values stand until they are set again or `Reset` is
 * called.
 */
#include "host/engine/Input.h"

#include <array>
#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::Engine
{
namespace
{

// A name's position here is its index in `InputState::axes`, whose size follows this array.
constexpr std::array<std::string_view, 5> AxisNames = {"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                                       "Mouse ScrollWheel"};

struct InputState
{
    std::vector<Touch> touches;
    std::array<float, AxisNames.size()> axes{};
};

InputState& State()
{
    static InputState state;
    return state;
}

// Returns a reference so that reading and writing share one lookup; names must match exactly,
// including case.
float& Axis(std::string_view axisName)
{
    for (std::size_t i = 0; i < AxisNames.size(); ++i)
    {
        if (AxisNames[i] == axisName)
        {
            return State().axes[i];
        }
    }
    throw ArgumentException("Input Axis " + std::string(axisName) + " is not setup.");
}

}  // namespace

int Input::TouchCount() noexcept
{
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index)
{
    // With two touches, 0 and 1 are valid and 2 throws.
    if (index < 0 || index >= TouchCount())
    {
        throw ArgumentOutOfRangeException("Index out of bounds: touch " + std::to_string(index) + " of " +
                                          std::to_string(TouchCount()) + ".");
    }
    return State().touches[static_cast<std::size_t>(index)];
}

float Input::GetAxis(std::string_view axisName)
{
    return Axis(axisName);
}

void Input::SetTouches(std::vector<Touch> touches)
{
    State().touches = std::move(touches);
}

void Input::SetAxis(std::string_view axisName, float value)
{
    Axis(axisName) = value;
}

void Input::Reset()
{
    State() = InputState{};
}

}  // namespace Vyr::Engine
