#include "loader/config/ZipFilesInfo.h"

#include <algorithm>
#include <limits>

#include "core/logging/Log.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/JsonHelper.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::Client
{

ResPackageInfo::~ResPackageInfo() = default;
ZipFileInfo::~ZipFileInfo() = default;
ZipFilesInfo::~ZipFilesInfo() = default;
ZipFilesInfoGroup::~ZipFilesInfoGroup() = default;

ZipFilesInfo ZipFilesInfo::Create(std::string_view data)
{
    auto info = JsonHelper::FromJson<ZipFilesInfo>(data);
    info.Init();
    return info;
}

void ZipFilesInfo::Init()
{
    minVer_ = std::numeric_limits<std::int32_t>::max();
    maxVer_ = 0;
    for (const auto& file : Files)
    {
        minVer_ = std::min(minVer_, file.MinVer);
        maxVer_ = std::max(maxVer_, file.MaxVer);
    }
}

const ZipFileInfo* ZipFilesInfo::Get(std::int32_t ver) const
{
    if (minVer_ > ver || maxVer_ <= ver)
    {
        return nullptr;
    }
    const ZipFileInfo* found = nullptr;
    for (const auto& file : Files)
    {
        if (file.MinVer <= ver && file.MaxVer > ver && (found == nullptr || file.MinVer > found->MinVer))
        {
            found = &file;
        }
    }
    if (found == nullptr)
    {
        Log::Error("no find zip,cur ver = {0}", ver);
    }
    return found;
}

std::vector<ZipFileInfo> ZipFilesInfoGroup::Get(std::string_view data, std::int32_t ilocalResVer)
{
    auto group = JsonHelper::FromJson<ZipFilesInfoGroup>(data);
    std::vector<ZipFileInfo> result;
    for (auto& list : group.ZipFilesInfos)
    {
        list.Init();
        if (const ZipFileInfo* file = list.Get(ilocalResVer); file != nullptr && file->Size >= 1)
        {
            result.push_back(*file);
        }
    }
    return result;
}

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::ResPackageInfo, "Vyr.Client.ResPackageInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(PackageName, 1);
    VYR_FIELD(Version, 2);
}

VYR_REGISTER_TYPE(Vyr::Client::ZipFileInfo, "Vyr.Client.ZipFileInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(PackageInfos, 1);
    VYR_FIELD(MinVer, 2);
    VYR_FIELD(MaxVer, 3);
    VYR_FIELD(Name, 4);
    VYR_FIELD(CRC, 5);
    VYR_FIELD(Size, 6);
    VYR_FIELD(ZipFileType, 7);
    VYR_FIELD(UpdateType, 8);
    VYR_FIELD(ContextMD5, 9);
}

VYR_REGISTER_TYPE(Vyr::Client::ZipFilesInfo, "Vyr.Client.ZipFilesInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Name, 1);
    VYR_FIELD(Index, 2);
    VYR_FIELD(Files, 3);
}

VYR_REGISTER_TYPE(Vyr::Client::ZipFilesInfoGroup, "Vyr.Client.ZipFilesInfoGroup")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(ZipFilesInfos, 1);
}
