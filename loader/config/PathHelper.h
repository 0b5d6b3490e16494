#pragma once

#include <string>

namespace Vyr
{

/// The standard folders of the client, from the running application (Engine::Application).
class PathHelper
{
public:
    PathHelper() = delete;

    /// The files packaged with the application (the streaming-assets folder).
    [[nodiscard]] static const std::string& AppResPath();
    /// The same folder, as the packaged-archive copy addresses it.
    [[nodiscard]] static const std::string& AppResPath4Web();
    /// On a mobile platform the persistent data path + "/" + the product name; elsewhere
    /// AppResPath.
    [[nodiscard]] static std::string AppHotfixResPath();
};

}  // namespace Vyr
