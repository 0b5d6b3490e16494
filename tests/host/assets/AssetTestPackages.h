#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/assets/AssetSystem.h"
#include "host/assets/ILogger.h"
#include "host/assets/IRemoteServices.h"
#include "host/assets/PackageBuilder.h"
#include "host/engine/WebRequest.h"
#include "tests/support/ContentServer.h"
#include "tests/support/PngImage.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Testing
{

/// Host and "Ver" addresses: `<mirror base>files/<name>` and `<mirror base>ver/<name>`.
class MirrorRemote final : public Assets::IRemoteServices
{
public:
    MirrorRemote(std::string main, std::string fallback, std::string fallback2)
        : bases_{std::move(main), std::move(fallback), std::move(fallback2)}
    {
    }
    std::string GetRemoteMainURL(std::string_view name) override
    {
        return bases_[0] + "files/" + std::string(name);
    }
    std::string GetRemoteFallbackURL(std::string_view name) override
    {
        return bases_[1] + "files/" + std::string(name);
    }
    std::string GetRemoteFallback2URL(std::string_view name) override
    {
        return bases_[2] + "files/" + std::string(name);
    }
    std::string GetRemoteMainVerURL(std::string_view name) override
    {
        return bases_[0] + "ver/" + std::string(name);
    }
    std::string GetRemoteFallbackVerURL(std::string_view name) override
    {
        return bases_[1] + "ver/" + std::string(name);
    }
    std::string GetRemoteFallback2VerURL(std::string_view name) override
    {
        return bases_[2] + "ver/" + std::string(name);
    }

private:
    std::string bases_[3];
};

/// Keeps what the asset-package system logged.
class RecordingAssetLogger final : public Assets::ILogger
{
public:
    void Log(std::string_view message) override { Add("Log", message); }
    void Warning(std::string_view message) override { Add("Warning", message); }
    void Error(std::string_view message) override { Add("Error", message); }
    void Exception(const std::exception_ptr& exception) override { Add("Exception", "exception"); }

    [[nodiscard]] std::vector<std::string> Lines(std::string_view kind) const
    {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> lines;
        for (const auto& [k, text] : entries_)
        {
            if (k == kind)
            {
                lines.push_back(text);
            }
        }
        return lines;
    }

private:
    void Add(std::string_view kind, std::string_view text)
    {
        const std::lock_guard lock(mutex_);
        entries_.emplace_back(std::string(kind), std::string(text));
    }
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

/// A 1×1 PNG image, as the content of an image asset.
[[nodiscard]] inline std::string TinyPng()
{
    return SolidPng(1, 1, {10, 20, 30, 255});
}

/// A sample package source: "config.txt" alone, an image alone, and a folder bundle "aot" of
/// two files. Tags: the image is "ui", the folder "code".
inline void WriteSampleSource(const std::filesystem::path& folder,
                              const std::string& configText = "config v1")
{
    WriteTextFile(folder / "config.txt", configText);
    WriteTextFile(folder / "logo.png", TinyPng());
    WriteTextFile(folder / "aot" / "mscorlib.dll", "mscorlib bytes");
    WriteTextFile(folder / "aot" / "System.dll", "system bytes");
}

inline Assets::TagMap SampleTags()
{
    return {{"logo.png", {"ui"}}, {"aot", {"code"}}};
}

/// Serves every file of `folder` under "files/" and "ver/" on every mirror.
inline void ServeFolder(ContentServer& server, const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.is_regular_file())
        {
            const std::string name = entry.path().filename().string();
            const std::string body = ReadTextFile(entry.path());
            server.Serve("/files/" + name, PathScript{.Body = body});
            server.Serve("/ver/" + name, PathScript{.Body = body});
        }
    }
}

/// Frames of the asset-package system until `done`: web pump, then the operation step, waiting
/// for the network in between (never for time). False when it never came.
inline bool StepAssetsUntil(const std::function<bool()>& done, int frames = 3000)
{
    for (int i = 0; i < frames && !done(); ++i)
    {
        Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(2));
        Engine::WebRequest::Pump();
        Assets::AssetSystem::Update();
    }
    return done();
}

}  // namespace Vyr::Testing
