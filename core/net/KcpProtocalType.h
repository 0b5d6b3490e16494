#pragma once

#include <cstdint>

namespace Vyr::KcpProtocalType
{

/// Control bytes of the reliable-UDP handshake, direct and through a router.
inline constexpr std::uint8_t SYN = 1;
inline constexpr std::uint8_t ACK = 2;
inline constexpr std::uint8_t FIN = 3;
inline constexpr std::uint8_t MSG = 4;
inline constexpr std::uint8_t RouterReconnectSYN = 5;
inline constexpr std::uint8_t RouterReconnectACK = 6;
inline constexpr std::uint8_t RouterSYN = 7;
inline constexpr std::uint8_t RouterACK = 8;

}  // namespace Vyr::KcpProtocalType
