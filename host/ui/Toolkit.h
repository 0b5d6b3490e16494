#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/BoxPrompt.h"
#include "host/ui/Component.h"
#include "host/ui/IRenderer.h"
#include "host/ui/Package.h"
#include "host/ui/StageSettings.h"

namespace Vyr::Ui
{

/// The headless UI toolkit: the stage and its settings, the UI root that windows are added to,
/// the loaded packages, and what shows the stage and answers its boxes. One toolkit at a time; the
/// host that makes it calls `Update` once a frame. Main thread only.
class Toolkit
{
public:
    /// Packages are read from `resourceFolder` (the application's built-in resources,
    /// `ApplicationSettings::ResourcesPath`): the package "UI/Start" is the data file
    /// "UI/Start.json" in it.
    explicit Toolkit(std::filesystem::path resourceFolder);
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
    Toolkit(Toolkit&&) = delete;
    Toolkit& operator=(Toolkit&&) = delete;
    /// Disposes the UI root and everything on it.
    ~Toolkit();

    /// The running toolkit; throws InvalidOperationException when there is none.
    [[nodiscard]] static Toolkit& Current();
    /// The running toolkit, or null.
    [[nodiscard]] static Toolkit* Running() noexcept;

    // Packages.
    /// Loads the package at `path` (a relative path inside the resource folder, without the
    /// ".json"), or returns it when that path is loaded already. Throws IOException for a missing
    /// file, FormatException for a broken one, ArgumentException for a path that leaves the
    /// folder and InvalidOperationException when another path holds a package of the same name.
    const Package& AddPackage(std::string_view path);
    /// Unloads the package added by that path (or of that name); what it made lives on. An
    /// unknown one does nothing.
    void RemovePackage(std::string_view pathOrName);
    /// The loaded package of that name, or null.
    [[nodiscard]] const Package* FindPackage(std::string_view name) const noexcept;
    /// A new component of a loaded package; throws KeyNotFoundException when the package is not
    /// loaded or does not describe it.
    [[nodiscard]] std::shared_ptr<Component> CreateObject(std::string_view package,
                                                          std::string_view component) const;

    // The stage.
    /// Where windows go to be shown.
    [[nodiscard]] Component& Root() noexcept { return *root_; }
    [[nodiscard]] StageSettings& Stage() noexcept { return stage_; }
    [[nodiscard]] const StageSettings& Stage() const noexcept { return stage_; }

    // Frames.
    /// Shows the stage through `renderer` from the next `Update` on; null shows nothing.
    void SetRenderer(std::unique_ptr<IRenderer> renderer) noexcept;
    /// Lets `answerer` answer boxes from the next `Update` on; null leaves boxes to clicks.
    void SetBoxAnswerer(std::unique_ptr<IBoxAnswerer> answerer) noexcept;
    /// One frame of the toolkit: renders the stage, then asks the answerer about the topmost box
    /// and presses the button it picks.
    void Update();
    /// The topmost shown box on the UI root, or null.
    [[nodiscard]] std::shared_ptr<Component> TopBox() const;

private:
    [[nodiscard]] std::filesystem::path FileOf(std::string_view path) const;

    std::filesystem::path resourceFolder_;
    StageSettings stage_;
    std::shared_ptr<Component> root_;
    std::vector<std::unique_ptr<Package>> packages_;
    std::unique_ptr<IRenderer> renderer_;
    std::unique_ptr<IBoxAnswerer> answerer_;
};

}  // namespace Vyr::Ui
