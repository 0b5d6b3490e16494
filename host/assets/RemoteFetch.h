#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/engine/WebRequest.h"

namespace Vyr::Assets
{

/// Fetches one small file into memory from the first of its addresses that answers it: the
/// main address, then each fallback. Polled each frame by the operation that owns it.
class RemoteFetch
{
public:
    /// `timeoutSeconds` bounds each address's request; 0 for none.
    RemoteFetch(std::vector<std::string> urls, int timeoutSeconds, bool appendTimeTicks = false);

    /// Advances; true once it has ended (then read `Succeeded`, `Text`, `Error`).
    bool Poll();
    [[nodiscard]] bool Succeeded() const noexcept { return succeeded_; }
    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    /// The errors of every address tried, joined; empty on success.
    [[nodiscard]] const std::string& Error() const noexcept { return error_; }

private:
    void SendNext();

    std::vector<std::string> urls_;
    int timeoutSeconds_;
    bool appendTimeTicks_;
    std::size_t next_ = 0;
    std::unique_ptr<Engine::WebRequest> request_;
    bool done_ = false;
    bool succeeded_ = false;
    std::string text_;
    std::string error_;
};

}  // namespace Vyr::Assets
