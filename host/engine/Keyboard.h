#pragma once

#include <string>

namespace Vyr::Engine
{

/// An on-screen keyboard as a text field drives it: the field opens it with its text and
/// settings, reads the text back while it is open, and closes it when done.
class IKeyboard
{
public:
    IKeyboard() = default;
    IKeyboard(const IKeyboard&) = delete;
    IKeyboard& operator=(const IKeyboard&) = delete;
    IKeyboard(IKeyboard&&) = delete;
    IKeyboard& operator=(IKeyboard&&) = delete;
    virtual ~IKeyboard() = default;

    /// The user has finished typing.
    [[nodiscard]] virtual bool done() const = 0;
    /// The keyboard shows a caret the field can follow.
    [[nodiscard]] virtual bool supportsCaret() const = 0;
    /// The text typed so far.
    [[nodiscard]] virtual std::string GetInput() const = 0;
    virtual void Open(const std::string& text, bool autocorrection, bool multiline, bool secure, bool alert,
                      const std::string& textPlaceholder, int keyboardType, bool hideInput) = 0;
    virtual void Close() = 0;
};

}  // namespace Vyr::Engine
