#pragma once

#include <cstdint>

#include "core/reflection/EnumHelper.h"

namespace Vyr::Engine
{

/// The kind of device the application runs on, as the engine reports it. The number is what the
/// start-up copies into `Options.Platform`.
enum class RuntimePlatform : std::int32_t
{
    Unknown = 0,
    LinuxPlayer = 1,
    WindowsPlayer = 2,
    OSXPlayer = 3,
    Android = 4,
    IPhonePlayer = 5,
};

/// Whether the platform is a phone or tablet one.
[[nodiscard]] constexpr bool IsMobile(RuntimePlatform platform) noexcept
{
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

}  // namespace Vyr::Engine

template <>
struct Vyr::EnumNames<Vyr::Engine::RuntimePlatform>
{
    using P = Vyr::Engine::RuntimePlatform;
    static constexpr EnumEntry<P> Entries[] = {
        {P::Unknown, "Unknown"},     {P::LinuxPlayer, "LinuxPlayer"}, {P::WindowsPlayer, "WindowsPlayer"},
        {P::OSXPlayer, "OSXPlayer"}, {P::Android, "Android"},         {P::IPhonePlayer, "IPhonePlayer"},
    };
};
