#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Vyr::Tools
{

/// A content server on 127.0.0.1 that serves the files of one folder, for the player: the
/// client reaches it over real HTTP (ranges included, for resumed downloads), and nothing off
/// this machine can. Listens from construction until destruction, on a port the system picks.
class LoopbackContentServer
{
public:
    /// Throws IOException when the folder does not exist or no port can be had.
    explicit LoopbackContentServer(const std::filesystem::path& folder);
    LoopbackContentServer(const LoopbackContentServer&) = delete;
    LoopbackContentServer& operator=(const LoopbackContentServer&) = delete;
    LoopbackContentServer(LoopbackContentServer&&) = delete;
    LoopbackContentServer& operator=(LoopbackContentServer&&) = delete;
    ~LoopbackContentServer();

    /// "http://127.0.0.1:port/".
    [[nodiscard]] std::string BaseUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Vyr::Tools
