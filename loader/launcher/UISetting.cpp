#include "loader/launcher/UISetting.h"

#include "host/ui/Toolkit.h"

namespace Vyr::Client
{

void UISetting::Init()
{
    Ui::StageSettings& stage = Ui::Toolkit::Current().Stage();
    stage.SetIgnoreOrientation(true);
    stage.SetContentScale(DesignResolutionWidth, DesignResolutionHeight,
                          Ui::ScreenMatchMode::MatchWidthOrHeight);
    stage.SetPosition({0.0F, 0.0F, -20.0F});
}

VyrTask UISetting::InitFont(std::string fontUrl)
{
    Ui::Toolkit::Current().Stage().SetDefaultFont("defaultFont");
    co_return;
}

}  // namespace Vyr::Client
