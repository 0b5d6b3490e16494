#include "platform/input/MiniGameKeyboard.h"

#include "host/engine/Console.h"

namespace Vyr::Client
{

void MiniGameKeyboard::Open(const std::string& text, bool autocorrection, bool multiline, bool secure,
                            bool alert, const std::string& textPlaceholder, int keyboardType, bool hideInput)
{
    _inputText = text;
    _done = false;
    Engine::Console::Log("MyKeyboard Open");
}

void MiniGameKeyboard::Close()
{
    Engine::Console::Log("MyKeyboard Close");
}

}  // namespace Vyr::Client
