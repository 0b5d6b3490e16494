#pragma once

#include <string>

#include "host/engine/Keyboard.h"

namespace Vyr::Client
{

/// The keyboard object that text fields use on the mini-game platforms. The Android program
/// carries no mini-game keyboard, so this one only keeps the text it was opened with and logs:
/// a field that uses it keeps its text, and `done` stays false.
class MiniGameKeyboard : public Engine::IKeyboard
{
public:
    [[nodiscard]] bool done() const override { return _done; }
    [[nodiscard]] bool supportsCaret() const override { return false; }
    [[nodiscard]] std::string GetInput() const override { return _inputText; }
    /// Keeps `text`, clears `done` and writes "MyKeyboard Open" to the engine console; the other
    /// settings have no keyboard to go to.
    void Open(const std::string& text, bool autocorrection, bool multiline, bool secure, bool alert,
              const std::string& textPlaceholder, int keyboardType, bool hideInput) override;
    /// Writes "MyKeyboard Close" to the engine console.
    void Close() override;

private:
    std::string _inputText;
    bool _done = false;
};

}  // namespace Vyr::Client
