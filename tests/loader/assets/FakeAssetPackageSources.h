#pragma once

#include <string>
#include <utility>
#include <vector>

#include "loader/assets/AssetPackageHelper.h"
#include "loader/config/PackageInfo.h"
#include "loader/config/RemoteVersionInfo.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Testing
{

/// Stands in for the remote version singleton, the package singleton, the resource-version
/// helper and the launcher's confirm box until they are wired in: records to edit, and a box
/// that records what it showed and answers as scripted.
class FakeAssetPackageSources
{
public:
    struct Box
    {
        std::string Title;
        std::string Content;
    };

    FakeAssetPackageSources() { Install(); }
    FakeAssetPackageSources(const FakeAssetPackageSources&) = delete;
    FakeAssetPackageSources& operator=(const FakeAssetPackageSources&) = delete;
    FakeAssetPackageSources(FakeAssetPackageSources&&) = delete;
    FakeAssetPackageSources& operator=(FakeAssetPackageSources&&) = delete;
    ~FakeAssetPackageSources() { Client::AssetPackageHelper::SetSources({}); }

    Client::RemoteVersionInfo Remote;
    Client::PackageInfo Local;
    std::int32_t MaxResVer = 0;
    /// The box's answer: 0 cancel, 1 sure.
    int Answer = 0;
    std::vector<Box> Boxes;

private:
    static VyrTaskT<int> Show(FakeAssetPackageSources* self, std::string title, std::string content)
    {
        self->Boxes.push_back({std::move(title), std::move(content)});
        co_return self->Answer;
    }

    void Install()
    {
        Client::AssetPackageHelper::SetSources({
            .RemoteInfo = [this] { return &Remote; },
            .LocalInfo = [this] { return &Local; },
            .GetMaxResVer = [this] { return MaxResVer; },
            .ShowConfirmBox = [this](std::string title, std::string content, std::string, std::string)
            { return Show(this, std::move(title), std::move(content)); },
        });
    }
};

}  // namespace Vyr::Testing
