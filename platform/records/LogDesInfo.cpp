#include "platform/records/LogDesInfo.h"

#include <utility>

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"
#include "host/engine/SystemInfo.h"
#include "platform/logs/FileLog.h"
#include "platform/records/PackageFacts.h"
#include "runtime/time/TimeHelper.h"

namespace Vyr
{

LogDesInfo::~LogDesInfo() = default;
NetErrorLog::~NetErrorLog() = default;
EnterGameLog::~EnterGameLog() = default;
AppStartLog::~AppStartLog() = default;
FileLogFormat::~FileLogFormat() = default;

void LogDesInfo::FillCommonFields(std::string text, std::string kind)
{
    data = std::move(text);
    file_name = std::move(kind);
    Time = TimeHelper::ClientFrameTime();
    StrTime = FileLog::ToStringZone(Time, 8, "yyyy.MM.dd.HH:mm:ss");

    const PackageFacts package = PackageFacts::Current();
    if (package.Registered)
    {
        Device = package.Device;
        CodeVer = package.CodeVer;
        Plat = package.Plat;
        if (package.Info)
        {
            AppVer = static_cast<std::int32_t>(package.Info->AppVer);
            GamePid = package.Info->GamePid;
            channe_group_id = package.Info->ChanelName;
        }
    }

    Engine::DeviceFacts device = Engine::SystemInfo::Facts();
    DeviceModel = std::move(device.DeviceModel);
    DeviceName = std::move(device.DeviceName);
    OperatingSystem = std::move(device.OperatingSystem);
    ProcessorType = std::move(device.ProcessorType);
    Is64BitProcess = sizeof(void*) == 8;
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::LogDesInfo, "Vyr.LogDesInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Time, 1);
    VYR_FIELD(StrTime, 2);
    VYR_FIELD(Device, 3);
    VYR_FIELD(CodeVer, 4);
    VYR_FIELD(AppVer, 5);
    VYR_FIELD(HotCodeVer, 6);
    VYR_FIELD(data, 7);
    VYR_FIELD(GamePid, 8);
    VYR_FIELD(Plat, 9);
    VYR_FIELD(channe_group_id, 10);
    VYR_FIELD(file_name, 11);
    VYR_FIELD(DeviceModel, 12);
    VYR_FIELD(DeviceName, 13);
    VYR_FIELD(OperatingSystem, 14);
    VYR_FIELD(ProcessorType, 15);
    VYR_FIELD(Is64BitProcess, 16);
}

VYR_REGISTER_TYPE(Vyr::NetErrorLog, "Vyr.NetErrorLog")
{
    type.Base<Vyr::LogDesInfo>();
}

VYR_REGISTER_TYPE(Vyr::EnterGameLog, "Vyr.EnterGameLog")
{
    type.Base<Vyr::LogDesInfo>();
    VYR_FIELD(Step, 17);
    VYR_FIELD(Step2, 18);
}

VYR_REGISTER_TYPE(Vyr::AppStartLog, "Vyr.AppStartLog")
{
    type.Base<Vyr::LogDesInfo>();
    VYR_FIELD(AppStartCount, 17);
}

VYR_REGISTER_TYPE(Vyr::FileLogFormat, "Vyr.FileLogFormat")
{
    type.Base<Vyr::LogDesInfo>();
}
