#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

namespace Vyr::Ui
{

/// How a design resolution is fitted to the screen.
enum class ScreenMatchMode : std::uint8_t
{
    /// Scaled by width or by height, whichever keeps the whole design on the screen.
    MatchWidthOrHeight,
    MatchWidth,
    MatchHeight,
};

/// The UI stage: the screen, how the UI root's content is scaled to it, where the stage sits in
/// the scene, and the font texts use unless they name one.
class StageSettings
{
public:
    /// The screen in pixels; the headless player's is 1920 by 1080 unless set.
    [[nodiscard]] glm::ivec2 ScreenSize() const noexcept { return {screenWidth_, screenHeight_}; }
    /// Throws ArgumentOutOfRangeException unless both sides are above 0.
    void SetScreenSize(int width, int height);

    /// Whether the content scaler keeps the design as it is when the screen turns; otherwise a
    /// landscape design is turned for a portrait screen.
    [[nodiscard]] bool IgnoreOrientation() const noexcept { return ignoreOrientation_; }
    void SetIgnoreOrientation(bool ignore) noexcept { ignoreOrientation_ = ignore; }

    /// The UI root's content scale: the root is `width` by `height` design pixels fitted to the
    /// screen by `mode`. Throws ArgumentOutOfRangeException unless both sides are above 0.
    void SetContentScale(int width, int height, ScreenMatchMode mode);
    /// The design resolution; (0, 0) while none is set, when a design pixel is a screen pixel.
    [[nodiscard]] glm::ivec2 DesignResolution() const noexcept { return {designWidth_, designHeight_}; }
    [[nodiscard]] ScreenMatchMode MatchMode() const noexcept { return matchMode_; }

    /// Screen pixels per design pixel.
    [[nodiscard]] float ScaleFactor() const noexcept;
    /// The UI root's size in design pixels: what a full-screen window covers.
    [[nodiscard]] glm::vec2 RootSize() const noexcept;

    /// The stage's local position in the scene.
    [[nodiscard]] glm::vec3 Position() const noexcept { return position_; }
    void SetPosition(glm::vec3 position) noexcept { position_ = position; }

    /// The font of texts that name none; "" until set.
    [[nodiscard]] const std::string& DefaultFont() const noexcept { return defaultFont_; }
    void SetDefaultFont(std::string font) { defaultFont_ = std::move(font); }

private:
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    bool ignoreOrientation_ = false;
    int designWidth_ = 0;
    int designHeight_ = 0;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    glm::vec3 position_{0.0F, 0.0F, 0.0F};
    std::string defaultFont_;
};

}  // namespace Vyr::Ui
