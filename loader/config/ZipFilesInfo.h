#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/reflection/EnumHelper.h"

namespace Vyr::Client
{

/// What an archive holds.
enum class ZipFileType : std::int32_t
{
    Base = 0,
    Expand = 1,
    BaseEx = 2,
};

/// How an archive's update is offered.
enum class ResUpdateType : std::int32_t
{
    Force = 0,
    Prompt = 1,
    Silence = 2,
};

/// A package name and version listed for an archive.
class ResPackageInfo : public Object
{
public:
    ResPackageInfo() = default;
    ResPackageInfo(const ResPackageInfo&) = default;
    ResPackageInfo& operator=(const ResPackageInfo&) = default;
    ResPackageInfo(ResPackageInfo&&) = default;
    ResPackageInfo& operator=(ResPackageInfo&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~ResPackageInfo() override;

    std::optional<std::string> PackageName;
    std::optional<std::string> Version;
};

/// One resource archive: it brings a local resource version in [MinVer, MaxVer) up to MaxVer.
class ZipFileInfo : public Object
{
public:
    ZipFileInfo() = default;
    ZipFileInfo(const ZipFileInfo&) = default;
    ZipFileInfo& operator=(const ZipFileInfo&) = default;
    ZipFileInfo(ZipFileInfo&&) = default;
    ZipFileInfo& operator=(ZipFileInfo&&) = default;
    ~ZipFileInfo() override;

    std::vector<ResPackageInfo> PackageInfos;
    /// The lowest local version the archive applies to.
    std::int32_t MinVer = 0;
    /// The version reached after unpacking; the archive applies to local versions below it.
    std::int32_t MaxVer = 0;
    /// File name of the archive, on the server and on disk.
    std::optional<std::string> Name;
    /// CRC-32 of the whole archive file.
    std::uint32_t CRC = 0;
    /// Length of the archive file in bytes.
    std::int64_t Size = 0;
    /// A Client::ZipFileType value.
    std::int32_t ZipFileType = 0;
    /// A ResUpdateType value.
    std::int32_t UpdateType = 0;
    std::optional<std::string> ContextMD5;
};

/// The archive list "zipinfolist.txt": the archives, and the range of local versions they cover
/// (computed by `Init`, not read from the file).
class ZipFilesInfo : public Object
{
public:
    /// The archive directory, below the archive root.
    static inline const std::string ZipDirName = "ZipDir";

    ZipFilesInfo() = default;
    ZipFilesInfo(const ZipFilesInfo&) = default;
    ZipFilesInfo& operator=(const ZipFilesInfo&) = default;
    ZipFilesInfo(ZipFilesInfo&&) = default;
    ZipFilesInfo& operator=(ZipFilesInfo&&) = default;
    ~ZipFilesInfo() override;

    /// The list in the JSON text, initialised; throws the JSON helper's error for other text.
    [[nodiscard]] static ZipFilesInfo Create(std::string_view data);

    /// `MinVer` = the lowest MinVer of the archives, `MaxVer` = the highest MaxVer (2147483647
    /// and 0 for no archive).
    void Init();

    /// The archive for local version `ver`: of the archives whose [MinVer, MaxVer) holds it, the
    /// one that starts closest below it (the first of equals). Null without a log when the list's
    /// range does not hold `ver`; null with the error log "no find zip,cur ver = {0}" when the
    /// range holds it but no archive does.
    [[nodiscard]] const ZipFileInfo* Get(std::int32_t ver) const;

    [[nodiscard]] std::int32_t MinVer() const noexcept { return minVer_; }
    [[nodiscard]] std::int32_t MaxVer() const noexcept { return maxVer_; }

    std::optional<std::string> Name;
    std::int32_t Index = 0;
    std::vector<ZipFileInfo> Files;

private:
    std::int32_t minVer_ = 0;
    std::int32_t maxVer_ = 0;
};

/// Several archive lists in one JSON text (the member "ZipFilesInfos").
class ZipFilesInfoGroup : public Object
{
public:
    ZipFilesInfoGroup() = default;
    ZipFilesInfoGroup(const ZipFilesInfoGroup&) = default;
    ZipFilesInfoGroup& operator=(const ZipFilesInfoGroup&) = default;
    ZipFilesInfoGroup(ZipFilesInfoGroup&&) = default;
    ZipFilesInfoGroup& operator=(ZipFilesInfoGroup&&) = default;
    ~ZipFilesInfoGroup() override;

    /// For each list of the text, in order, the archive for `ilocalResVer` when it has one of at
    /// least one byte.
    [[nodiscard]] static std::vector<ZipFileInfo> Get(std::string_view data, std::int32_t ilocalResVer);

    std::vector<ZipFilesInfo> ZipFilesInfos;
};

}  // namespace Vyr::Client

template <>
struct Vyr::EnumNames<Vyr::Client::ZipFileType>
{
    using T = Vyr::Client::ZipFileType;
    static constexpr EnumEntry<T> Entries[] = {
        {T::Base, "Base"}, {T::Expand, "Expand"}, {T::BaseEx, "BaseEx"}};
};

template <>
struct Vyr::EnumNames<Vyr::Client::ResUpdateType>
{
    using T = Vyr::Client::ResUpdateType;
    static constexpr EnumEntry<T> Entries[] = {
        {T::Force, "Force"}, {T::Prompt, "Prompt"}, {T::Silence, "Silence"}};
};
