#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/compression/Crc32.h"
#include "host/engine/WebRequest.h"
#include "loader/archives/InitResComponent.h"
#include "loader/archives/UnPackComponent.h"
#include "loader/archives/UpdateResComponent.h"
#include "loader/config/Package.h"
#include "loader/config/RemoteVersion.h"
#include "loader/web/MultiUrlFileDownloader.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/threading/ThreadPool.h"
#include "tests/runtime/ManualFrame.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/GameReset.h"
#include "tests/support/LauncherUi.h"
#include "tests/support/RawZipWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Testing
{

/// An archive as the archive build makes it: a zip of `files` (path below the unpack target →
/// content), every byte XORed with the high byte of the archive key.
struct BuiltArchive
{
    std::string Bytes;
    std::uint32_t Crc = 0;
    std::int64_t Size = 0;
};

[[nodiscard]] inline std::string Scramble(std::string bytes, std::uint16_t key)
{
    const auto value = static_cast<char>(key >> 8U);
    for (char& byte : bytes)
    {
        byte = static_cast<char>(byte ^ value);
    }
    return bytes;
}

[[nodiscard]] inline BuiltArchive Sealed(std::string bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint32_t crc = Crc32::Compute({data, bytes.size()});
    const auto size = static_cast<std::int64_t>(bytes.size());
    return {std::move(bytes), crc, size};
}

/// Stored entries (`deflate` false) keep an archive as large as its files.
[[nodiscard]] inline BuiltArchive BuildArchive(const std::map<std::string, std::string>& files,
                                               bool deflate = true,
                                               std::uint16_t key = Client::UnPackComponent::DefaultArchiveKey)
{
    std::vector<RawZipEntry> entries;
    for (const auto& [name, content] : files)
    {
        entries.push_back({.Name = name, .Data = {content.begin(), content.end()}, .Deflate = deflate});
    }
    const std::vector<std::uint8_t> zip = BuildRawZip(entries);
    return Sealed(Scramble({zip.begin(), zip.end()}, key));
}

/// Bytes that are no zip archive once unscrambled, sealed as an archive.
[[nodiscard]] inline BuiltArchive DamagedArchive()
{
    return Sealed(
        Scramble("PK\x03\x04 this is not a zip archive at all", Client::UnPackComponent::DefaultArchiveKey));
}

/// One record of an archive list.
struct Listed
{
    std::string Name;
    std::int32_t MinVer = 0;
    std::int32_t MaxVer = 0;
    std::uint32_t Crc = 0;
    std::int64_t Size = 0;
};

[[nodiscard]] inline Listed ListedAs(const std::string& name, std::int32_t minVer, std::int32_t maxVer,
                                     const BuiltArchive& archive)
{
    return {name, minVer, maxVer, archive.Crc, archive.Size};
}

/// The archive list "zipinfolist.txt" of the records.
[[nodiscard]] inline std::string ListJson(const std::vector<Listed>& files)
{
    std::string json = R"({"Name":"test","Index":1,"Files":[)";
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const Listed& file = files[i];
        json += (i == 0 ? "" : ",");
        json += R"({"Name":")" + file.Name + R"(","MinVer":)" + std::to_string(file.MinVer) +
                R"(,"MaxVer":)" + std::to_string(file.MaxVer) + R"(,"CRC":)" + std::to_string(file.Crc) +
                R"(,"Size":)" + std::to_string(file.Size) + "}";
    }
    return json + "]}";
}

/// The launcher texts the archive road shows, in simplified Chinese.
inline const std::map<std::string, std::string>& ArchiveTexts()
{
    static const std::map<std::string, std::string> texts = {
        {"Sure", "确定"},
        {"Cancer", "取消"},
        {"ResUpdateError", "资源更新出错"},
        {"ResUpdateErrorTitle", "更新失败"},
        {"VerifyingError", "校验出错"},
        {"VerifyingTip", "资源校验失败"},
        {"ReDownload", "重新下载"},
        {"UnPuckTitle", "资源解压"},
        {"UnPuckFail", "解压失败"},
        {"ReUnPuck", "重新解压"},
    };
    return texts;
}

/// The world the resource-archive road runs in: an application over a fresh folder, the frame
/// loop on a manual clock with the main-thread context, the package configuration, the launcher
/// texts and the confirm box, the remote version singleton (no description), the three archive
/// components and a content server that both multi-address clients use. `Frame` pumps the web
/// requests and runs one frame; `RunUntil` waits for the worker pool and the network between
/// frames, never for time.
class ArchiveRoad
{
public:
    static constexpr const char* Box = LauncherUi::ConfirmBox;

    ArchiveRoad()
    {
        package.Info = info;
        MultiUrlHttpClient::Init({server.BaseUrl()});
        MultiUrlFileDownloader::Init({server.BaseUrl()});
    }
    ArchiveRoad(const ArchiveRoad&) = delete;
    ArchiveRoad& operator=(const ArchiveRoad&) = delete;
    ArchiveRoad(ArchiveRoad&&) = delete;
    ArchiveRoad& operator=(ArchiveRoad&&) = delete;
    ~ArchiveRoad()
    {
        ThreadPool::WaitIdle();
        MultiUrlHttpClient::Init(UrlList{});
        MultiUrlFileDownloader::Init(UrlList{});
    }

    void Frame()
    {
        Engine::WebRequest::Pump();
        frame.Step(std::chrono::milliseconds(10));
    }

    /// Frames until `done` holds; false when it never does within `frames`.
    bool RunUntil(const std::function<bool()>& done, int frames = 3000)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (done())
            {
                return true;
            }
            ThreadPool::WaitIdle();
            Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(2));
            Frame();
        }
        return done();
    }

    bool RunUntilBox()
    {
        return RunUntil([this] { return ui.Inspector().IsOpen(Box); });
    }

    /// Waits for the confirm box, notes its title, text and sure caption, and presses "sure".
    struct BoxSeen
    {
        std::string Title;
        std::string Content;
        std::string SureCaption;

        friend bool operator==(const BoxSeen&, const BoxSeen&) = default;
        friend std::ostream& operator<<(std::ostream& out, const BoxSeen& box)
        {
            return out << '"' << box.Title << "\" / \"" << box.Content << "\" / \"" << box.SureCaption << '"';
        }
    };
    BoxSeen AnswerBox()
    {
        EXPECT_TRUE(RunUntilBox());
        BoxSeen seen{ui.Inspector().Text(Box, "title"), ui.Inspector().Text(Box, "content/lb_desc"),
                     ui.Inspector().Text(Box, "sure")};
        ui.Inspector().Click(Box, "sure");
        return seen;
    }

    template <typename T>
    std::shared_ptr<TaskOutcome<T>> Begin(VyrTaskT<T> task)
    {
        auto outcome = std::make_shared<TaskOutcome<T>>();
        Detail::Observe(std::move(task), outcome);
        return outcome;
    }
    std::shared_ptr<TaskOutcome<void>> Begin(VyrTask task)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Detail::Observe(std::move(task), outcome);
        return outcome;
    }
    template <typename Outcome>
    bool Finish(const std::shared_ptr<Outcome>& outcome)
    {
        return RunUntil([&] { return outcome->Done; });
    }

    /// The texts one log operation received ("Info", "Info(args)", "Error", ...).
    [[nodiscard]] std::vector<std::string> Logged(std::string_view operation) const
    {
        return frame.Logged(operation);
    }
    [[nodiscard]] bool LoggedLine(std::string_view operation, const std::string& line) const
    {
        const auto lines = Logged(operation);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TestApplication application;
    GameReset reset;
    MainThreadSynchronizationContext& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    ManualFrame frame;
    Client::Package& package = Game::AddSingleton<Client::Package>();
    std::shared_ptr<Client::PackageInfo> info = std::make_shared<Client::PackageInfo>();
    Client::RemoteVersion& remote = Game::AddSingleton<Client::RemoteVersion>();
    Client::InitResComponent& initRes = Game::AddSingleton<Client::InitResComponent>();
    Client::UpdateResComponent& updateRes = Game::AddSingleton<Client::UpdateResComponent>();
    Client::UnPackComponent& unpack = Game::AddSingleton<Client::UnPackComponent>();
    LauncherUi ui{ArchiveTexts()};
    ContentServer server{1};
};

}  // namespace Vyr::Testing
