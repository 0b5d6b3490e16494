#pragma once

#include <cstdint>

namespace Vyr::OpcodeRangeDefine
{

/// Message opcodes: inner (server to server) from 1, outer (client to server) from 25001; the two
/// ranges meet at 25001.
inline constexpr std::uint16_t OuterMinOpcode = 25001;
inline constexpr std::uint16_t OuterMaxOpcode = 50000;
inline constexpr std::uint16_t InnerMinOpcode = 1;
inline constexpr std::uint16_t InnerMaxOpcode = 25001;
inline constexpr std::uint16_t MaxOpcode = 60000;

}  // namespace Vyr::OpcodeRangeDefine
