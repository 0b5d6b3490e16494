#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr::Engine
{

enum class TouchPhase : std::uint8_t
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

/// One finger on the screen in the current frame.
struct Touch
{
    std::int32_t fingerId = 0;
    /// Screen pixels.
    glm::vec2 position{0, 0};
    /// Movement since the previous frame.
    glm::vec2 deltaPosition{0, 0};
    /// Seconds since the touch last changed.
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

/// The engine's input of the current frame: the touches and the input axes. The device side
/// (the player's terminal, a test) reports them with `SetTouches` and `SetAxis`; they stand until
/// it reports again. The axes are "Horizontal", "Vertical", "Mouse X", "Mouse Y" and
/// "Mouse ScrollWheel", all 0 at first. Main thread only.
class Input
{
public:
    Input() = delete;

    [[nodiscard]] static int TouchCount() noexcept;
    /// Throws ArgumentOutOfRangeException for an index that is not below `TouchCount()`.
    [[nodiscard]] static Touch GetTouch(int index);
    /// Throws ArgumentException for an axis the engine does not have.
    [[nodiscard]] static float GetAxis(std::string_view axisName);

    static void SetTouches(std::vector<Touch> touches);
    /// Throws ArgumentException for an axis the engine does not have.
    static void SetAxis(std::string_view axisName, float value);
    /// No touches, every axis at 0.
    static void Reset();
};

}  // namespace Vyr::Engine
