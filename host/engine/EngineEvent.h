#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Vyr::Engine
{

/// A multicast event of the engine. Handlers are added beside each other, never replacing one
/// another; `Raise` calls them in the order they were added, outside the lock, so a handler may add
/// or remove handlers (the change applies to the next raise). Safe from any thread.
template <typename... Args>
class EngineEvent
{
public:
    using Handler = std::function<void(Args...)>;
    /// Names one added handler, for `Remove`.
    using Token = std::uint64_t;

    Token Add(Handler handler)
    {
        const std::lock_guard lock(mutex);
        const Token token = ++lastToken;
        handlers.emplace_back(token, std::move(handler));
        return token;
    }

    /// Removes the handler; an unknown token does nothing.
    void Remove(Token token)
    {
        const std::lock_guard lock(mutex);
        std::erase_if(handlers, [token](const auto& entry) { return entry.first == token; });
    }

    void Raise(Args... args) const
    {
        std::vector<std::pair<Token, Handler>> snapshot;
        {
            const std::lock_guard lock(mutex);
            snapshot = handlers;
        }
        for (const auto& entry : snapshot)
        {
            entry.second(args...);
        }
    }

    [[nodiscard]] bool Empty() const
    {
        const std::lock_guard lock(mutex);
        return handlers.empty();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::pair<Token, Handler>> handlers;
    Token lastToken = 0;
};

}  // namespace Vyr::Engine
