#pragma once

#include "platform/input/MiniGameKeyboard.h"

namespace Vyr::Client
{

/// The keyboard of text fields on the TT mini-game platform.
class TTUIInput final : public MiniGameKeyboard
{
};

}  // namespace Vyr::Client
