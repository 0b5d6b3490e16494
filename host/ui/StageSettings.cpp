#include "host/ui/StageSettings.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::Ui
{

namespace
{

void CheckSides(int width, int height, const char* what)
{
    if (width <= 0 || height <= 0)
    {
        throw ArgumentOutOfRangeException(std::string(what) + " must be above 0 on both sides, not " +
                                          std::to_string(width) + " by " + std::to_string(height));
    }
}

}  // namespace

void StageSettings::SetScreenSize(int width, int height)
{
    CheckSides(width, height, "the screen size");
    screenWidth_ = width;
    screenHeight_ = height;
}

void StageSettings::SetContentScale(int width, int height, ScreenMatchMode mode)
{
    CheckSides(width, height, "the design resolution");
    designWidth_ = width;
    designHeight_ = height;
    matchMode_ = mode;
}

float StageSettings::ScaleFactor() const noexcept
{
    if (designWidth_ == 0)
    {
        return 1.0F;
    }
    auto designWidth = static_cast<float>(designWidth_);
    auto designHeight = static_cast<float>(designHeight_);
    // Unless orientation is ignored, a landscape design turns for a portrait screen and back.
    const bool screenPortrait = screenHeight_ > screenWidth_;
    const bool designLandscape = designWidth_ > designHeight_;
    if (!ignoreOrientation_ && designWidth_ != designHeight_ && screenPortrait == designLandscape)
    {
        std::swap(designWidth, designHeight);
    }
    const float byWidth = static_cast<float>(screenWidth_) / designWidth;
    const float byHeight = static_cast<float>(screenHeight_) / designHeight;
    switch (matchMode_)
    {
        case ScreenMatchMode::MatchWidth:
            return byWidth;
        case ScreenMatchMode::MatchHeight:
            return byHeight;
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    return std::min(byWidth, byHeight);
}

glm::vec2 StageSettings::RootSize() const noexcept
{
    const float scale = ScaleFactor();
    return {static_cast<float>(screenWidth_) / scale, static_cast<float>(screenHeight_) / scale};
}

}  // namespace Vyr::Ui
