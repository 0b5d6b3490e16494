#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace Vyr::Client
{

enum class TouchInputPhase : std::int32_t
{
    None = 0,
    Began = 1,
    Moved = 2,
    Ended = 3,
    Canceled = 4,
    Stationary = 5,
};

/// One touch of a frame as a plain record; the empty record has phase `None` and zeros.
struct TouchInputInfo
{
    TouchInputPhase phase = TouchInputPhase::None;
    /// Screen pixels.
    glm::vec2 screenPosition{0, 0};
    /// The finger's id.
    std::int32_t touchId = 0;
    /// Movement since the previous frame.
    glm::vec2 deltaPosition{0, 0};
    /// Seconds since the touch last changed.
    double deltaTime = 0;

    friend bool operator==(const TouchInputInfo&, const TouchInputInfo&) = default;
};

}  // namespace Vyr::Client
