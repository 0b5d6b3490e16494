#pragma once

#include <memory>
#include <string>

#include "host/ui/Component.h"

namespace Vyr::Client
{

/// What the launcher windows (start window, logo window, confirm box) share: each is one
/// instance at a time, whose UI is a full-screen component of a UI package. Main thread only.
class LauncherWindow
{
public:
    LauncherWindow() = delete;

    /// A new component `resName` of the UI package "UI/" + `packageName` (added when it is not
    /// loaded), sized to the full screen of the running toolkit.
    [[nodiscard]] static std::shared_ptr<Ui::Component> Create(const std::string& packageName,
                                                               const std::string& resName);
    /// Whether `skin` is to be made (again): none yet, or disposed under the window (its toolkit
    /// shut down).
    [[nodiscard]] static bool IsMissing(const std::shared_ptr<Ui::Component>& skin) noexcept
    {
        return skin == nullptr || skin->IsDisposed();
    }
    /// Takes `skin` off the screen, ends it and clears it; nothing when it is null.
    static void Destroy(std::shared_ptr<Ui::Component>& skin);

    /// The window in `slot`, made when there is none.
    template <typename Window>
    [[nodiscard]] static std::shared_ptr<Window> Instance(std::shared_ptr<Window>& slot)
    {
        if (slot == nullptr)
        {
            slot = std::make_shared<Window>();
        }
        return slot;
    }
    /// Empties `slot` when it holds `window`: closing an old window must not end a newer one.
    template <typename Window>
    static void Release(std::shared_ptr<Window>& slot, const Window* window) noexcept
    {
        if (slot.get() == window)
        {
            slot.reset();
        }
    }
};

}  // namespace Vyr::Client
