#pragma once

#include "platform/input/MiniGameKeyboard.h"

namespace Vyr::Client
{

/// The keyboard of text fields on the WX mini-game platform.
class WXUIInput final : public MiniGameKeyboard
{
};

}  // namespace Vyr::Client
