#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/compression/ZipHelper.h"
#include "core/logging/Logger.h"
#include "host/engine/Console.h"
#include "host/engine/SystemInfo.h"
#include "platform/logs/FileLog.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Testing
{

/// A phone, so that the device fields of records read the same on every machine.
inline Engine::DeviceFacts TestDevice()
{
    return {.DeviceModel = "Pixel 8",
            .DeviceName = "test-phone",
            .OperatingSystem = "Android OS 14 / API-34",
            .ProcessorType = "ARM64 FP ASIMD AES",
            .DeviceUniqueIdentifier = "5f1e0c2d9a8b7c6d"};
}

/// The services a file log runs on, registered in the entry's order on a manual clock (main-thread
/// context, time, logger, timers), a test device, the console captured, and a file log rooted in
/// a fresh folder and made the logger's sink. `Step` runs one frame's update pass.
class FileLogWorld
{
public:
    explicit FileLogWorld(const std::string& url = {})
    {
        if (url.empty())
        {
            log->Init(folder.Path().string());
        }
        else
        {
            log->Init(folder.Path().string(), url);
        }
        logger.SetILog(log);
    }

    void Step(std::chrono::milliseconds elapsed)
    {
        clock.Advance(elapsed);
        Game::Update();
    }

    [[nodiscard]] std::filesystem::path WriteDir() const { return folder.Path() / "FileLogWriteDir"; }
    [[nodiscard]] std::filesystem::path UploadDir() const { return folder.Path() / "FileLogUpLoadDir"; }

    /// The names of the files in `dir`, sorted.
    [[nodiscard]] static std::vector<std::string> FileNames(const std::filesystem::path& dir)
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
        {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    /// The lines of one file.
    [[nodiscard]] static std::vector<std::string> LinesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    /// Every line of the write folder's files, file by file in name order.
    [[nodiscard]] std::vector<std::string> WrittenLines() const
    {
        std::vector<std::string> lines;
        for (const auto& name : FileNames(WriteDir()))
        {
            for (auto& line : LinesOf(ReadTextFile(WriteDir() / name)))
            {
                lines.push_back(std::move(line));
            }
        }
        return lines;
    }

    /// The text of a compressed file of the upload folder.
    [[nodiscard]] static std::string Inflated(const std::filesystem::path& file)
    {
        const std::string packed = ReadTextFile(file);
        const auto bytes = ZipHelper::Decompress(
            std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
        return {bytes.begin(), bytes.end()};
    }

    ManualClock clock;
    ClockScope useClock{clock};
    GameReset reset;
    Engine::SystemInfoOverride device{TestDevice()};
    MainThreadSynchronizationContext& context = Game::AddSingleton<MainThreadSynchronizationContext>();
    TimeInfo& time = Game::AddSingleton<TimeInfo>();
    Logger& logger = Game::AddSingleton<Logger>();
    TimerComponent& timers = Game::AddSingleton<TimerComponent>();
    TempFolder folder;
    Engine::ConsoleCapture console;
    std::shared_ptr<FileLog> log = std::make_shared<FileLog>();
};

/// The client time of the manual clock's start, 2026-01-01 00:00:00 UTC.
inline constexpr std::int64_t StartMs = 1'767'225'600'000;

}  // namespace Vyr::Testing
