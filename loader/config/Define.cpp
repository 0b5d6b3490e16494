#include "loader/config/Define.h"

namespace Vyr
{

bool Define::IsAsync = true;
bool Define::IsEditor = false;
bool Define::EnableCodes = false;
bool Define::EnableView = false;
bool Define::EnableAotBuild = true;

std::string Define::AppResVer = "AppResVer";
std::string Define::VerResDir = "verres";
std::string Define::ResExpandDir = "Delivery";
std::string Define::ExpandResVer = "ExpandResVer";
std::string Define::ResExpandFileList = "DeliveryFileList";
std::string Define::TmpResExpandFileList = "TmpDeliveryFileList";

}  // namespace Vyr
