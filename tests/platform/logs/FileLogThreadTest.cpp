#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "core/compression/ZipHelper.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/WebRequest.h"
#include "platform/logs/FileLog.h"
#include "platform/records/LogDesInfo.h"
#include "tests/platform/logs/FileLogWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;
using Testing::FileLogWorld;

// The file part of a multipart body the log posted.
std::string PostedFile(const std::string& body)
{
    const auto start = body.find("\r\n\r\n") + 4;
    const auto end = body.rfind("\r\n--");
    return body.substr(start, end - start);
}

std::string Inflate(const std::string& packed)
{
    const auto bytes =
        ZipHelper::Decompress(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
    return {bytes.begin(), bytes.end()};
}

TEST(FileLogThreadTest, RecordsLoggedOnOtherThreadsAreWrittenOnTheMainThread)
{
    FileLogWorld world;
    std::thread([&] { world.log->Error("from a worker"); }).join();
    EXPECT_TRUE(world.WrittenLines().empty()) << "the record waits for the main thread";
    EXPECT_EQ(world.console.Entries().at(0).Text, "from a worker") << "the console entry does not";
    world.Step(1ms);
    const auto lines = world.WrittenLines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(JsonHelper::FromJson<NetErrorLog>(lines[0]).data, "from a worker");

    // A log gone before its posted records run drops them.
    std::thread([&] { world.log->Error("too late"); }).join();
    world.logger.SetILog(nullptr);
    world.log.reset();
    world.Step(1ms);
    EXPECT_EQ(world.WrittenLines().size(), 1U);
}

TEST(FileLogThreadTest, SeveralWritersLoseNoLineWhileFilesAreRotatedAndUploaded)
{
    Testing::ContentServer server;
    std::mutex postedMutex;
    std::vector<std::string> posted;
    server.Serve("/upload", {.Respond = [&](const Testing::RecordedRequest& request)
                             {
                                 const std::lock_guard lock(postedMutex);
                                 posted.push_back(Inflate(PostedFile(request.Body)));
                                 return std::string(R"({"code":200})");
                             }});
    FileLogWorld world(server.Url("upload"));
    world.log->SetInterval(20);
    world.log->StartUpLoad();

    // The writers spread their lines over about two seconds of real time, past the rotation
    // thread's first wait of one second and over many of its rotations.
    constexpr int Writers = 4;
    constexpr int Lines = 2000;
    constexpr int Records = 200;
    std::atomic<int> running{Writers + 1};
    std::vector<std::thread> threads;
    threads.reserve(Writers + 1);
    for (int w = 0; w < Writers; ++w)
    {
        threads.emplace_back(
            [&, w]
            {
                for (int i = 0; i < Lines; ++i)
                {
                    world.log->WriteStr("w" + std::to_string(w) + " " + std::to_string(i));
                    if (i % 20 == 0)
                    {
                        std::this_thread::sleep_for(1ms);
                    }
                }
                --running;
            });
    }
    // One more thread logs errors, whose records the main thread writes.
    threads.emplace_back(
        [&]
        {
            for (int i = 0; i < Records; ++i)
            {
                world.log->Error("e " + std::to_string(i));
                std::this_thread::sleep_for(10ms);
            }
            --running;
        });

    // The main thread runs frames (the posted records, the upload loop) meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const auto postedCount = [&]
    {
        const std::lock_guard lock(postedMutex);
        return posted.size();
    };
    while ((running.load() > 0 || postedCount() < 3) && std::chrono::steady_clock::now() < deadline)
    {
        world.Step(20ms);
        Engine::WebRequest::Pump();
        Engine::WebRequest::WaitForNetwork(5ms);
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    world.log->StopUpLoad();
    ASSERT_GE(postedCount(), 3U) << "the rotation thread moved too few files";

    // What is left: the records still posted to the main thread, the last file, the last upload.
    world.Step(1ms);
    world.log->TryMoveCurLog();
    const auto last = Testing::AwaitWeb(world.log->UpLoad());
    ASSERT_FALSE(last.Fault) << last.FaultMessage();
    // A pass of the stopped loop may still be posting a file the last pass left to it.
    ASSERT_TRUE(
        Testing::PumpWebRequestsUntil([&] { return FileLogWorld::FileNames(world.UploadDir()).empty(); }));
    EXPECT_TRUE(FileLogWorld::FileNames(world.WriteDir()).empty());

    std::map<int, std::vector<int>> seen;
    std::vector<std::string> files;
    {
        const std::lock_guard lock(postedMutex);
        files = posted;
    }
    for (const auto& file : files)
    {
        for (const auto& line : FileLogWorld::LinesOf(file))
        {
            if (line.starts_with("w"))
            {
                const auto blank = line.find(' ');
                seen[std::stoi(line.substr(1, blank - 1))].push_back(std::stoi(line.substr(blank + 1)));
            }
            else
            {
                const auto data = JsonHelper::FromJson<NetErrorLog>(line).data.value_or("");
                seen[Writers].push_back(std::stoi(data.substr(2)));
            }
        }
    }
    for (int w = 0; w <= Writers; ++w)
    {
        std::vector<int> all = seen[w];
        std::sort(all.begin(), all.end());
        std::vector<int> expected(w < Writers ? Lines : Records);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(all, expected) << "writer " << w << ": " << all.size() << " lines";
    }
}

TEST(FileLogThreadTest, AFailedRotationOnTheThreadIsLoggedOnTheMainThread)
{
    FileLogWorld world("http://127.0.0.1:9/upload");
    Testing::WriteTextFile(world.UploadDir(), "a file where the folder should be");
    world.log->SetInterval(20);
    world.log->Error("kept");
    world.console.Clear();
    world.log->StartUpLoad();
    const auto failed = [&]
    {
        return std::ranges::any_of(world.console.Entries(), [](const Engine::ConsoleEntry& entry)
                                   { return entry.Text.find("FileLogUpLoadDir") != std::string::npos; });
    };
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!failed() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(5ms);  // the rotation thread runs on real time
        world.Step(1ms);
    }
    world.log->StopUpLoad();
    EXPECT_TRUE(failed());
    EXPECT_EQ(JsonHelper::FromJson<NetErrorLog>(world.WrittenLines().front()).data, "kept");
}

TEST(FileLogThreadTest, StartingAndStoppingRepeatedlyLeavesNoThreadBehind)
{
    FileLogWorld world("http://127.0.0.1:9/upload");
    for (int i = 0; i < 5; ++i)
    {
        world.log->StartUpLoad();
        world.log->Error("x");
    }
    world.log->StopUpLoad();
    world.log->StartUpLoad();
    world.log->Destroy();
    EXPECT_EQ(world.timers.Count(), 0U);
}

}  // namespace
}  // namespace Vyr
