#pragma once

#include "core/Object.h"

namespace Vyr::Client
{

/// The screen's notch and menu-button sizes: the answer "getNotchSize", and what the SDK
/// manager keeps. The stored sizes are read through the properties, which divide them by
/// `notchSizeScale`. In JSON the stored fields are named with a leading underscore ("_Top").
class NotchSize : public Object
{
public:
    NotchSize() = default;
    NotchSize(const NotchSize&) = default;
    NotchSize& operator=(const NotchSize&) = default;
    NotchSize(NotchSize&&) = default;
    NotchSize& operator=(NotchSize&&) = default;
    ~NotchSize() override;

    float notchSizeScale = 1;
    float StoredTop = 0;
    float StoredBottom = 0;
    float StoredRight = 0;
    float StoredLeft = 0;
    float StoredButtonTop = 0;
    float StoredButtonBottom = 0;
    float StoredButtonLeft = 0;
    float StoredButtonRight = 0;
    float StoredButtonHeight = 0;
    float StoredButtonWidth = 0;

    [[nodiscard]] float Top() const noexcept { return StoredTop / notchSizeScale; }
    [[nodiscard]] float Bottom() const noexcept { return StoredBottom / notchSizeScale; }
    [[nodiscard]] float Left() const noexcept { return StoredLeft / notchSizeScale; }
    [[nodiscard]] float Right() const noexcept { return StoredRight / notchSizeScale; }
    [[nodiscard]] float ButtonTop() const noexcept { return StoredButtonTop / notchSizeScale; }
    [[nodiscard]] float ButtonBottom() const noexcept { return StoredButtonBottom / notchSizeScale; }
    [[nodiscard]] float ButtonLeft() const noexcept { return StoredButtonLeft / notchSizeScale; }
    [[nodiscard]] float ButtonRight() const noexcept { return StoredButtonRight / notchSizeScale; }
    [[nodiscard]] float ButtonHeight() const noexcept { return StoredButtonHeight / notchSizeScale; }
    [[nodiscard]] float ButtonWidth() const noexcept { return StoredButtonWidth / notchSizeScale; }
};

}  // namespace Vyr::Client
