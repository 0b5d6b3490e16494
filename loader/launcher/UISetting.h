#pragma once

#include <string>

#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// The UI toolkit's start-up settings for the launcher: the design resolution every window is
/// laid out in, and the default font.
class UISetting
{
public:
    UISetting() = delete;

    static constexpr int DesignResolutionWidth = 1920;
    static constexpr int DesignResolutionHeight = 1080;

    /// The content scaler ignores screen orientation, the UI root's content is scaled from the
    /// design resolution by width or height (whichever fits), and the stage sits at (0, 0, -20).
    static void Init();

    /// Sets the default font name to "defaultFont" and completes at once. The address is neither
    /// fetched nor kept: the font ships with the application.
    static VyrTask InitFont(std::string fontUrl);
};

}  // namespace Vyr::Client
