#pragma once

#include "runtime/frame/Game.h"

namespace Vyr::Testing
{

/// Gives a test a fresh frame loop: closes `Game` when the test starts and again when it ends, so
/// that no singleton a test registered reaches the next one.
class GameReset
{
public:
    GameReset() { Game::Close(); }
    GameReset(const GameReset&) = delete;
    GameReset& operator=(const GameReset&) = delete;
    GameReset(GameReset&&) = delete;
    GameReset& operator=(GameReset&&) = delete;
    ~GameReset() { Game::Close(); }
};

}  // namespace Vyr::Testing
