#pragma once

#include <memory>
#include <string>
#include <utility>

#include "host/engine/Application.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Testing
{

/// A running application whose folders and preferences lie in a fresh temporary folder.
/// `Restart` ends it and starts another over the same folder, as a second start of the
/// application does (the preferences are read back from their file, nothing is saved first).
class TestApplication
{
public:
    using Adjust = void (*)(Engine::ApplicationSettings&);

    explicit TestApplication(Adjust adjust = nullptr) : adjust_(adjust) { Start(); }

    [[nodiscard]] Engine::Application& Get() noexcept { return *application_; }
    [[nodiscard]] const Engine::ApplicationSettings& Settings() const noexcept
    {
        return application_->Settings();
    }
    [[nodiscard]] const TempFolder& Folder() const noexcept { return folder_; }
    /// The path of `relative` below the application's root.
    [[nodiscard]] std::string operator/(const std::string& relative) const { return folder_ / relative; }

    void Restart()
    {
        application_.reset();
        Start();
    }

private:
    void Start()
    {
        auto settings = Engine::ApplicationSettings::UnderRoot(folder_.Path().string());
        if (adjust_ != nullptr)
        {
            adjust_(settings);
        }
        application_ = std::make_unique<Engine::Application>(std::move(settings));
    }

    TempFolder folder_;
    Adjust adjust_;
    std::unique_ptr<Engine::Application> application_;
};

}  // namespace Vyr::Testing
