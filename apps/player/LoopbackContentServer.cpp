#include "apps/player/LoopbackContentServer.h"

#include <httplib.h>

#include <thread>

#include "core/errors/Exception.h"

namespace Vyr::Tools
{

struct LoopbackContentServer::Impl
{
    httplib::Server server;
    int port = -1;
    std::thread listener;
};

LoopbackContentServer::LoopbackContentServer(const std::filesystem::path& folder)
    : impl_(std::make_unique<Impl>())
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
    {
        throw IOException("the content folder to serve does not exist: " + folder.string());
    }
    if (!impl_->server.set_mount_point("/", folder.string()))
    {
        throw IOException("cannot serve the content folder " + folder.string());
    }
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port < 0)
    {
        throw IOException("the content server cannot listen on 127.0.0.1");
    }
    // One answer per connection: a pooled client connection would otherwise hold the server's
    // shutdown for its keep-alive time.
    impl_->server.set_keep_alive_max_count(1);
    impl_->listener = std::thread([server = &impl_->server] { server->listen_after_bind(); });
    // A stop asked before the listener runs would be lost, so the server is handed out only then.
    while (!impl_->server.is_running())
    {
        std::this_thread::yield();
    }
}

LoopbackContentServer::~LoopbackContentServer()
{
    impl_->server.stop();
    if (impl_->listener.joinable())
    {
        impl_->listener.join();
    }
}

std::string LoopbackContentServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

}  // namespace Vyr::Tools
