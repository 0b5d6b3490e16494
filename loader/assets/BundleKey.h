#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Vyr::Client
{

/// The one-byte key of scrambled bundles, shared by `BundleStream`, `WebDecryption` and the tool
/// that scrambles bundles. Scrambling hides a bundle from casual reading; it is no protection,
/// so the key is a setting of the build rather than a secret.
class BundleKey
{
public:
    BundleKey() = delete;

    static constexpr std::uint8_t DefaultValue = 0xA7;

    [[nodiscard]] static std::uint8_t Value() noexcept { return value_.load(std::memory_order_relaxed); }
    static void SetValue(std::uint8_t value) noexcept { value_.store(value, std::memory_order_relaxed); }

    /// XORs every byte with the key; doing it twice gives back the original bytes.
    static void Apply(std::span<std::uint8_t> bytes) noexcept
    {
        const std::uint8_t key = Value();
        for (std::uint8_t& byte : bytes)
        {
            byte ^= key;
        }
    }

private:
    static inline std::atomic<std::uint8_t> value_{DefaultValue};
};

}  // namespace Vyr::Client
