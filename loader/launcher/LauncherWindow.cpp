/*
 * Builds and tears down the full-screen component behind a launcher window.
 */
#include "loader/launcher/LauncherWindow.h"

#include "host/ui/Toolkit.h"

namespace Vyr::Client
{

std::shared_ptr<Ui::Component> LauncherWindow::Create(const std::string& packageName,
                                                      const std::string& resName)
{
    Ui::Toolkit& toolkit = Ui::Toolkit::Current();
    // The package comes first, since the component is created from it.
    toolkit.AddPackage("UI/" + packageName);
    std::shared_ptr<Ui::Component> skin = toolkit.CreateObject(packageName, resName);
    skin->SizeToScreen();
    return skin;
}

void LauncherWindow::Destroy(std::shared_ptr<Ui::Component>& skin)
{
    if (skin != nullptr)
    {
        skin->RemoveFromParent();
        skin->Dispose();
        // Clears the caller's own pointer, so a second call does nothing and `IsMissing` reports
        // true.
        skin.reset();
    }
}

}  // namespace Vyr::Client
