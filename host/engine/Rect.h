#pragma once

namespace Vyr::Engine
{

/// A rectangle on the screen: its top-left corner and its size, in screen points.
struct Rect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Vyr::Engine
