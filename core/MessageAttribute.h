#pragma once

#include <cstdint>

namespace Vyr
{

/// Marks a message class with its opcode. Registered types carry it as metadata.
class MessageAttribute
{
public:
    explicit constexpr MessageAttribute(std::uint16_t opcode) noexcept : opcode_(opcode) {}
    virtual ~MessageAttribute() = default;
    MessageAttribute(const MessageAttribute&) = default;
    MessageAttribute& operator=(const MessageAttribute&) = default;
    MessageAttribute(MessageAttribute&&) = default;
    MessageAttribute& operator=(MessageAttribute&&) = default;

    [[nodiscard]] constexpr std::uint16_t Opcode() const noexcept { return opcode_; }

private:
    std::uint16_t opcode_;
};

}  // namespace Vyr
