/*
 * Exercises file downloads against a local content server with two mirrors: resume records, the
 * single-file downloader, the queue manager and the fallback from mirror to mirror. Time is a
 * manual clock that only Step moves, while the bytes travel over a real connection, so StepUntil
 * alternates between waiting for the network and running a frame. A resume depends on the partial
 * file and the record beside it, which is why tests set up both before starting. Outcomes are read
 * from Error, from the file on disk and from the headers in the server's request log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/errors/Exception.h"
#include "loader/web/DownloadResumeRecord.h"
#include "loader/web/FileDownloader.h"
#include "loader/web/FileDownloaderManager.h"
#include "loader/web/MultiUrlFileDownloader.h"
#include "tests/runtime/ManualFrame.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Client
{
namespace
{

using Testing::ContentServer;
using Testing::PatternBody;
using Testing::RangeMode;
using Testing::ReadTextFile;
using Testing::TaskOutcome;
using Testing::TempFolder;
using Testing::WriteTextFile;

// A record that cannot be read whole counts as no record: the download then starts from 0.
TEST(DownloadResumeRecordTest, OnlyAWholeRecordIsRead)
{
    const TempFolder folder;
    const std::string partial = (folder.Path() / "f.bin").string();
    const DownloadResumeRecord record{DownloadResumeRecord::ValidatorKind::LastModified,
                                      "Wed, 21 Oct 2015 07:28:00 GMT", 123};
    // Save, Load and Remove take the path of the partial file; PathFor derives the record's own
    // path from it.
    record.Save(partial);
    EXPECT_EQ(DownloadResumeRecord::Load(partial), record);
    // The stored form has three lines: the kind of validator, the validator itself and the length
    // of the whole file.
    EXPECT_EQ(ReadTextFile(DownloadResumeRecord::PathFor(partial)),
              "Last-Modified\nWed, 21 Oct 2015 07:28:00 GMT\n123\n");
    // The texts break the three-line form in different ways: nothing at all, no length, a length
    // with a letter in it, an unknown kind, an empty validator, a line too many, and 5000
    // characters without a line end.
    for (const std::string& damaged :
         std::vector<std::string>{"", "ETag\n\"a\"\n", "ETag\n\"a\"\n12x\n", "Date\n\"a\"\n12\n",
                                  "ETag\n\n12\n", "ETag\n\"a\"\n12\nmore\n", std::string(5000, 'x')})
    {
        WriteTextFile(DownloadResumeRecord::PathFor(partial), damaged);
        // The message is cut to 40 characters so that the oversized text does not flood the
        // output.
        EXPECT_FALSE(DownloadResumeRecord::Load(partial)) << damaged.substr(0, 40);
    }
    DownloadResumeRecord::Remove(partial);
    EXPECT_FALSE(DownloadResumeRecord::Load(partial));
}

// Frames on a manual clock: the web pump runs where the engine runs it, after the frame time is
// taken and before the timers.
class FileDownloaderThreadTest : public ::testing::Test
{
public:
    // The sizes expected in the tests follow from these 200000 bytes, for example 199000 after a
    // resume at 1000 and 120000 after one at 80000.
    FileDownloaderThreadTest() : body_(PatternBody(200000)) {}
    // Init keeps the mirror list in static state that outlives the fixture. Emptying it here keeps
    // the mirrors of one test out of the next, and the test without a list depends on that.
    ~FileDownloaderThreadTest() override { MultiUrlFileDownloader::Init(UrlList{}); }
    FileDownloaderThreadTest(const FileDownloaderThreadTest&) = delete;
    FileDownloaderThreadTest& operator=(const FileDownloaderThreadTest&) = delete;
    FileDownloaderThreadTest(FileDownloaderThreadTest&&) = delete;
    FileDownloaderThreadTest& operator=(FileDownloaderThreadTest&&) = delete;

protected:
    void Step(std::chrono::milliseconds elapsed)
    {
        // The clock moves first so that Update sees `elapsed` as the length of this frame; in the
        // other order the pump and the timers would work with the old time.
        frame_.clock.Advance(elapsed);
        frame_.time.Update();
        Engine::WebRequest::Pump();
        frame_.timers.Update();
    }

    // Frames of `interval` until `done`, waiting for the network in between (never for time).
    void StepUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds interval = std::chrono::milliseconds(10))
    {
        // The bound turns a download that never ends into a failed test instead of a hang. With
        // the default interval, 2000 passes move the manual clock by at most 20 s.
        for (int i = 0; i < 2000 && !done(); ++i)
        {
            Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(10));
            Step(interval);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(done());
    }

    // The task moves into the observer, and the shared outcome receives its value or fault.
    // Nothing proceeds after the first wait until the test steps frames.
    template <typename T>
    std::shared_ptr<TaskOutcome<T>> Start(VyrTaskT<T> task)
    {
        auto outcome = std::make_shared<TaskOutcome<T>>();
        Vyr::Testing::Detail::Observe(std::move(task), outcome);
        return outcome;
    }

    // Counterpart for tasks without a value, whose outcome carries only the end and a possible
    // fault.
    std::shared_ptr<TaskOutcome<void>> Start(VyrTask task)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Vyr::Testing::Detail::Observe(std::move(task), outcome);
        return outcome;
    }

    [[nodiscard]] std::string Path(std::string_view name) const { return (folder_.Path() / name).string(); }

    Testing::ManualFrame frame_;
    // Two mirrors, addressed as 0 and 1. Serve without an index offers the file for requests to
    // either of them.
    ContentServer server_{2};
    TempFolder folder_;
    std::string body_;
};

struct ResumeCase
{
    const char* Name;
    // No value means that there is no file at all, while 0 means that an empty file exists.
    std::optional<std::size_t> Partial;
    bool Recorded;  // the partial file has the record an interrupted download leaves beside it
    bool BreakResume;
    RangeMode Ranges;
    std::string ExpectedRange;  // empty: no Range header
    // Body bytes that came over the network, without those already on disk.
    std::uint64_t ExpectedNetwork;
};

TEST_F(FileDownloaderThreadTest, ResumesOrRestartsAsThePartialFileAllows)
{
    // A Range is sent only when three things hold: a partial file with bytes in it, its record,
    // and BreakResume. In the last case the server answers the range request with the whole file,
    // so 200000 bytes arrive and the 1000 on disk must be replaced, not kept in front of them.
    const ResumeCase cases[] = {
        {"no partial file", std::nullopt, false, true, RangeMode::Honour, "", 200000},
        {"empty partial file", 0, false, true, RangeMode::Honour, "", 200000},
        {"partial file resumed", 1000, true, true, RangeMode::Honour, "bytes=1000-", 199000},
        {"partial file without its record starts over", 1000, false, true, RangeMode::Honour, "", 200000},
        {"partial file discarded", 1000, true, false, RangeMode::Honour, "", 200000},
        {"server ignores the range", 1000, true, true, RangeMode::Ignore, "bytes=1000-", 200000},
    };
    // Tag and length match what the server offers, so the partial file counts as the start of
    // exactly this file.
    const DownloadResumeRecord record{DownloadResumeRecord::ValidatorKind::ETag, Testing::EntityTagOf(body_),
                                      body_.size()};
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.Name);
        server_.ClearRequests();
        server_.Serve("/f.bin", {.Body = body_, .Ranges = item.Ranges});
        const std::string path = Path("f.bin");
        // The cases share one path, so the file and the record of the case before have to go
        // first.
        std::filesystem::remove(path);
        DownloadResumeRecord::Remove(path);
        if (item.Partial)
        {
            WriteTextFile(path, body_.substr(0, *item.Partial));
        }
        if (item.Recorded)
        {
            record.Save(path);
        }
        FileDownloader downloader;
        std::vector<std::int64_t> progress;
        downloader.OnDownloadProgress = [&](std::int64_t bytes) { progress.push_back(bytes); };
        auto done = Start(downloader.DownloadFileAsync(server_.Url("f.bin"), path, item.BreakResume));
        StepUntil([&] { return done->Done; });
        EXPECT_FALSE(done->Fault);
        EXPECT_EQ(downloader.Error, "");
        EXPECT_TRUE(ReadTextFile(path) == body_);
        // The two counters differ on a resume: with 1000 bytes on disk the network count is
        // 199000, while the count for the file is 200000.
        EXPECT_EQ(downloader.ByteDownloadedNetword(), item.ExpectedNetwork);
        EXPECT_EQ(downloader.ByteDownloaded(), body_.size());
        ASSERT_FALSE(progress.empty());
        // The first report tells where the download begins. When a range is requested it is the
        // partial size, even if the server then ignores the range, because that is only known once
        // the answer arrives.
        EXPECT_EQ(progress.front(),
                  item.ExpectedRange.empty() ? 0 : static_cast<std::int64_t>(*item.Partial));
        const auto log = server_.RequestsFor("/f.bin");
        ASSERT_EQ(log.size(), 1U);
        EXPECT_EQ(log[0].Header("Range"), item.ExpectedRange);
        // If-Range carries the recorded validator. Under HTTP the server then sends the rest only
        // if its file still matches, and the whole file otherwise.
        EXPECT_EQ(log[0].Header("If-Range"), item.ExpectedRange.empty() ? "" : record.Validator);
        EXPECT_FALSE(std::filesystem::exists(DownloadResumeRecord::PathFor(path)) && item.BreakResume)
            << "a whole file keeps no record";
        downloader.Dispose();
        // Dispose drops the request and resets the counter, so sizes have to be read before it.
        EXPECT_EQ(downloader.Request, nullptr);
        EXPECT_EQ(downloader.ByteDownloaded(), 0U);
    }
}

struct SpliceCase
{
    const char* Name;
    std::string Partial;
    // No value means that no record is placed beside the partial file.
    std::optional<std::string> RecordedTag;  // the ETag in the record beside the partial file
    std::string ExpectedRange;
    std::uint64_t ExpectedNetwork;
};

// A partial file that is not a start of the server's file (junk, or bytes of an older version of
// it) must never be completed by splicing: the download ends with the server's file, whole.
TEST_F(FileDownloaderThreadTest, ResumeSplicesOnlyOntoTheServersOwnFile)
{
    // Cutting 7 bytes off a longer pattern gives shifted content of the same 200000 bytes, so the
    // length cannot tell the older version from the current one.
    const std::string older = PatternBody(body_.size() + 7).substr(7);
    const std::string tag = "\"v2\"";
    // Without a record no Range is sent, however long the file on disk is. With the old tag the
    // range is requested but the server's tag differs, so all 200000 bytes come again. With the
    // right tag only the rest is fetched: 200000 - 30000 = 170000, or 0 when the file is already
    // whole.
    const SpliceCase cases[] = {
        {"junk without a record", std::string(30000, 'j'), std::nullopt, "", 200000},
        {"full-length junk without a record", std::string(body_.size(), 'j'), std::nullopt, "", 200000},
        {"start of an older version", older.substr(0, 30000), "\"v1\"", "bytes=30000-", 200000},
        {"full-length older version", older, "\"v1\"", "bytes=200000-", 200000},
        {"the whole file with its record", body_, tag, "bytes=200000-", 0},
        {"a start of the file with its record", body_.substr(0, 30000), tag, "bytes=30000-", 170000},
    };
    server_.Serve("/f.bin", {.Body = body_, .ETag = tag});
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.Name);
        server_.ClearRequests();
        const std::string path = Path("f.bin");
        WriteTextFile(path, item.Partial);
        DownloadResumeRecord::Remove(path);
        if (item.RecordedTag)
        {
            // The recorded length is the same for both versions, so only the tag decides whether
            // the partial file is continued.
            DownloadResumeRecord{DownloadResumeRecord::ValidatorKind::ETag, *item.RecordedTag, body_.size()}
                .Save(path);
        }
        FileDownloader downloader;
        auto done = Start(downloader.DownloadFileAsync(server_.Url("f.bin"), path, true));
        StepUntil([&] { return done->Done; });
        EXPECT_EQ(downloader.Error, "");
        EXPECT_TRUE(ReadTextFile(path) == body_);
        EXPECT_EQ(downloader.ByteDownloadedNetword(), item.ExpectedNetwork);
        const auto log = server_.RequestsFor("/f.bin");
        // A mismatch is settled within one exchange: the answer to the range request already
        // brings the whole file, with no second request.
        ASSERT_EQ(log.size(), 1U);
        EXPECT_EQ(log[0].Header("Range"), item.ExpectedRange);
        EXPECT_EQ(log[0].Header("If-Range"), item.RecordedTag.value_or(""));
        downloader.Dispose();
    }
}

// The server's file changed length under the same validator: the 206 is not spliced on; the
// partial file and its record go, and the next attempt fetches the file from 0.
TEST_F(FileDownloaderThreadTest, AContinuationOfAnotherLengthStartsOver)
{
    server_.Serve("/f.bin", {.Body = body_});
    const std::string path = Path("f.bin");
    WriteTextFile(path, body_.substr(0, 1000));
    // The tag matches, so the server honours the range, but the record expects 150000 bytes in
    // total where the file has 200000. That contradiction is what the downloader must notice.
    DownloadResumeRecord{DownloadResumeRecord::ValidatorKind::ETag, Testing::EntityTagOf(body_), 150000}.Save(
        path);
    FileDownloader first;
    auto done = Start(first.DownloadFileAsync(server_.Url("f.bin"), path, true));
    StepUntil([&] { return done->Done; });
    EXPECT_NE(first.Error.find("does not continue the partial file"), std::string::npos) << first.Error;
    // The partial file is emptied, so the second attempt finds nothing to resume.
    EXPECT_EQ(std::filesystem::file_size(path), 0U);
    EXPECT_FALSE(DownloadResumeRecord::Load(path));
    first.Dispose();

    FileDownloader second;
    done = Start(second.DownloadFileAsync(server_.Url("f.bin"), path, true));
    StepUntil([&] { return done->Done; });
    EXPECT_EQ(second.Error, "");
    EXPECT_TRUE(ReadTextFile(path) == body_);
    // The log still holds the range request of the first attempt, so only the last entry is looked
    // at.
    EXPECT_EQ(server_.RequestsFor("/f.bin").back().Header("Range"), "");
}

struct ValidatorCase
{
    const char* Name;
    std::string ETag;
    std::string LastModified;
    // No value means that the cut download must leave no record.
    std::optional<DownloadResumeRecord> ExpectedRecord;
};

// A cut download leaves the first answer's validator and length beside the partial file, and the
// next attempt resumes under it; without a validator there is nothing to vouch for the partial
// file, so the next attempt starts from 0.
TEST_F(FileDownloaderThreadTest, ACutDownloadResumesUnderTheFirstAnswersValidator)
{
    using Kind = DownloadResumeRecord::ValidatorKind;
    const std::string date = "Wed, 21 Oct 2015 07:28:00 GMT";
    // With both validators present the entity tag wins. A weak tag, marked W/, does not promise
    // identical bytes and cannot be used for If-Range, so the date takes its place.
    const auto cases = std::to_array<ValidatorCase>({
        {"entity tag", "\"abc\"", date, DownloadResumeRecord{Kind::ETag, "\"abc\"", 200000}},
        {"weak entity tag falls back to the date", "W/\"abc\"", date,
         DownloadResumeRecord{Kind::LastModified, date, 200000}},
        {"date alone", "", date, DownloadResumeRecord{Kind::LastModified, date, 200000}},
        {"no validator", "", "", std::nullopt},
    });
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.Name);
        server_.ClearRequests();
        const std::string path = Path("cut.bin");
        // Only the file is removed. The record of the case before is already gone, because a
        // completed download drops it, as the end of the loop checks.
        std::filesystem::remove(path);
        server_.Serve(
            "/cut.bin",
            {.Body = body_, .CutAfter = 80000, .ETag = item.ETag, .LastModified = item.LastModified});
        FileDownloader cut;
        auto done = Start(cut.DownloadFileAsync(server_.Url("cut.bin"), path, true));
        StepUntil([&] { return done->Done; });
        EXPECT_FALSE(cut.Error.empty());
        EXPECT_EQ(std::filesystem::file_size(path), 80000U);
        // The recorded length is that of the whole file, 200000, not the 80000 bytes that arrived.
        EXPECT_EQ(DownloadResumeRecord::Load(path), item.ExpectedRecord);
        cut.Dispose();

        // The same validators are served again, now without the cut, so a record from the first
        // attempt still fits.
        server_.Serve("/cut.bin", {.Body = body_, .ETag = item.ETag, .LastModified = item.LastModified});
        FileDownloader resumed;
        done = Start(resumed.DownloadFileAsync(server_.Url("cut.bin"), path, true));
        StepUntil([&] { return done->Done; });
        EXPECT_EQ(resumed.Error, "");
        EXPECT_TRUE(ReadTextFile(path) == body_);
        const auto second = server_.RequestsFor("/cut.bin").back();
        // Without a validator the 80000 bytes on disk are not used: no Range is sent and 200000
        // bytes are fetched instead of 120000.
        EXPECT_EQ(second.Header("Range"), item.ExpectedRecord ? "bytes=80000-" : "");
        EXPECT_EQ(second.Header("If-Range"), item.ExpectedRecord ? item.ExpectedRecord->Validator : "");
        EXPECT_EQ(resumed.ByteDownloadedNetword(), item.ExpectedRecord ? 120000U : 200000U);
        EXPECT_FALSE(DownloadResumeRecord::Load(path));
        resumed.Dispose();
    }
}

TEST_F(FileDownloaderThreadTest, ErrorAnswersFailWithoutTouchingTheFile)
{
    server_.Serve("/gone.bin", {.Body = "error page", .Status = 404});
    FileDownloader downloader;
    std::vector<std::pair<std::string, std::string>> errors;
    downloader.OnDownloadError = [&](const std::string& url, const std::string& error)
    { errors.emplace_back(url, error); };
    // Existing content that must survive: the body of the 404 answer may not be written over it or
    // added to it.
    WriteTextFile(Path("gone.bin"), "partial");
    auto done = Start(downloader.DownloadFileAsync(server_.Url("gone.bin"), Path("gone.bin"), true));
    StepUntil([&] { return done->Done; });
    EXPECT_EQ(downloader.Error, "HTTP/1.1 404 Not Found");
    // The callback fires once, with the full address and the same text that Error holds.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].first, server_.Url("gone.bin"));
    EXPECT_EQ(errors[0].second, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(ReadTextFile(Path("gone.bin")), "partial");
}

TEST_F(FileDownloaderThreadTest, StalledDownloadIsAbandonedJustAfterTheIdleLimit)
{
    for (const bool breakResume : {true, false})
    {
        SCOPED_TRACE(breakResume);
        // The server sends 5000 bytes and then holds the connection open, so the idle limit has to
        // end the download.
        server_.Serve("/stall.bin", {.Body = body_, .StallAfter = 5000});
        const std::string path = Path("stall.bin");
        std::filesystem::remove(path);
        FileDownloader downloader;
        std::string reported;
        downloader.OnDownloadError = [&](const std::string&, const std::string& error) { reported = error; };
        auto done = Start(downloader.DownloadFileAsync(server_.Url("stall.bin"), path, breakResume));
        // The frame whose poll first sees the bytes starts the idle clock.
        StepUntil([&] { return downloader.ByteDownloaded() == 5000; }, std::chrono::milliseconds(1));
        EXPECT_EQ(downloader.AddBytes, 0U);  // no one-second measurement yet
        Step(std::chrono::milliseconds(1000));
        // The counter covers one second of measurement, so the 5000 bytes appear only once 1000 ms
        // have passed.
        EXPECT_EQ(downloader.AddBytes, 5000U);
        // 1000 + 14000 = 15000 ms without a new byte is still within the limit. The next
        // millisecond makes it 15001, the number in the warning.
        Step(std::chrono::milliseconds(14000));
        EXPECT_FALSE(done->Done);  // exactly 15000 ms idle: not yet
        Step(std::chrono::milliseconds(1));
        ASSERT_TRUE(done->Done);
        EXPECT_EQ(downloader.Error, "request error:TimeOut");
        EXPECT_EQ(reported, "request error:TimeOut");
        // Plain and formatted warnings are logged under separate names, so both lists are joined
        // before the search.
        auto warnings = frame_.Logged("Warning");
        const auto formatted = frame_.Logged("Warning(args)");
        warnings.insert(warnings.end(), formatted.begin(), formatted.end());
        EXPECT_NE(std::ranges::find(warnings, "Web file request timeout 15001"), warnings.end());
        // With breakResume the 5000 bytes stay for a later resume; without it the partial file is
        // deleted.
        EXPECT_EQ(std::filesystem::exists(path), breakResume);
        if (breakResume)
        {
            EXPECT_EQ(ReadTextFile(path), body_.substr(0, 5000));
        }
        downloader.Dispose();
        // Lets the held answer go before the next round serves the same path again.
        server_.ReleaseStalled();
    }
}

TEST_F(FileDownloaderThreadTest, DisposingARunningDownloadEndsItAsAFailure)
{
    server_.Serve("/stall.bin", {.Body = body_, .StallAfter = 5000});
    const std::string path = Path("stall.bin");
    FileDownloader downloader;
    auto done = Start(downloader.DownloadFileAsync(server_.Url("stall.bin"), path, true));
    StepUntil([&] { return downloader.ByteDownloaded() == 5000; });
    // Disposed while the task still waits for bytes. The frame after it gives the task the chance
    // to see this and end.
    downloader.Dispose();
    Step(std::chrono::milliseconds(10));
    ASSERT_TRUE(done->Done);
    // The end is reported through Error, not as an exception from the task.
    EXPECT_FALSE(done->Fault);
    // The file is not whole, so the download must not read as finished well.
    EXPECT_FALSE(downloader.Error.empty());
    EXPECT_EQ(ReadTextFile(path), body_.substr(0, 5000));
    server_.ReleaseStalled();
}

TEST_F(FileDownloaderThreadTest, ManagerKeepsThreeRunningUntilTheQueueIsDone)
{
    auto queue = std::make_shared<std::deque<FileDownloadInfo>>();
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "q" + std::to_string(i) + ".bin";
        // Each answer stops after 10 bytes, so a started download stays open and the number of
        // requests equals the number of downloads started so far.
        server_.Serve(0, "/" + name, {.Body = body_, .StallAfter = 10});
        queue->push_back({server_.Url(name), Path(name)});
    }
    FileDownloaderManager manager;
    manager.Register();
    auto done = Start(manager.Download(queue));
    // The manager works on the caller's own queue object and takes entries out as it starts them,
    // which is why 5 - 3 = 2 are left below.
    EXPECT_EQ(manager.DownloadUrls, queue);
    StepUntil([&] { return server_.Requests().size() == 3; });
    EXPECT_EQ(queue->size(), 2U);
    for (int round = 0; round < 3 && !done->Done; ++round)
    {
        // The first round ends the 3 running downloads and waits for min(5, 3 + 3 * 1) = 5
        // requests, so the last 2 have started. Later rounds find that count already reached and
        // merely release what is still held; the wait after the loop covers the end.
        server_.ReleaseStalled();  // the stalled answers end short; the next entries start
        StepUntil(
            [&] {
                return done->Done ||
                       server_.Requests().size() == std::min<std::size_t>(5, 3 + 3 * (round + 1));
            });
    }
    StepUntil([&] { return done->Done; });
    ASSERT_TRUE(done->Value);
    EXPECT_EQ(done->Value->size(), 5U);
    for (const auto& outcome : *done->Value)
    {
        // The short answers make the downloads fail, yet the queue goes on and an outcome is
        // returned for each of the 5 entries.
        EXPECT_FALSE(outcome.Error.empty()) << outcome.Info.Url;
    }
    EXPECT_TRUE(queue->empty());
    EXPECT_EQ(server_.Requests().size(), 5U);
    manager.Destroy();
}

TEST_F(FileDownloaderThreadTest, MultiUrlContinuesOnTheNextMirror)
{
    // Both mirrors offer the same body, so the record left by the cut answer of mirror 0 still
    // fits at mirror 1 and the download goes on at byte 80000.
    server_.Serve(0, "/pkg/a.zip", {.Body = body_, .CutAfter = 80000});
    server_.Serve(1, "/pkg/a.zip", {.Body = body_});
    MultiUrlFileDownloader::Init({server_.BaseUrl(0), server_.BaseUrl(1)});
    std::int64_t last = 0;
    auto done = Start(MultiUrlFileDownloader::DownloadFileAsync(
        "pkg/a.zip", Path("a.zip"), [&](std::int64_t bytes) { last = bytes; }, true));
    StepUntil([&] { return done->Done; });
    EXPECT_EQ(done->Value, "");
    EXPECT_EQ(ReadTextFile(Path("a.zip")), body_);
    const auto second = server_.Requests().back();
    EXPECT_EQ(second.Mirror, 1);
    EXPECT_EQ(second.Header("Range"), "bytes=80000-");
    // The failed mirror is logged as an error although the call as a whole succeeds and returns an
    // empty string.
    ASSERT_EQ(frame_.Logged("Error").size(), 1U);
    EXPECT_TRUE(frame_.Logged("Error")[0].starts_with("link:" + server_.Url("pkg/a.zip", 0) + " error:"));
}

TEST_F(FileDownloaderThreadTest, MultiUrlMovesOnWhenAnAttemptThrows)
{
    server_.Serve("/pkg/a.zip", {.Body = body_});
    int calls = 0;
    // The first progress report falls into the attempt on mirror 0. Its exception must count as a
    // failed attempt there and not escape to the caller, so that mirror 1 gets its turn.
    const auto throwOnce = [&calls](std::int64_t)
    {
        if (calls++ == 0)
        {
            throw IOException("progress display failed");
        }
    };
    auto done = Start(MultiUrlFileDownloader::DownloadFileAsync(
        MakeUrlList({server_.BaseUrl(0), server_.BaseUrl(1)}), "pkg/a.zip", Path("a.zip"), throwOnce, true));
    StepUntil([&] { return done->Done; });
    EXPECT_EQ(done->Value, "");
    EXPECT_EQ(ReadTextFile(Path("a.zip")), body_);
    ASSERT_FALSE(server_.Requests().empty());
    EXPECT_EQ(server_.Requests().back().Mirror, 1);
}

TEST_F(FileDownloaderThreadTest, MultiUrlReportsTheLastErrorWhenEveryMirrorFails)
{
    server_.Serve("/a.zip", {.Body = "", .Status = 500});
    // An empty link is turned down before any request is made, so the task is complete without a
    // single frame.
    auto empty = Start(MultiUrlFileDownloader::DownloadFileAsync(MakeUrlList({server_.BaseUrl(0)}), "",
                                                                 Path("a.zip"), nullptr, true));
    EXPECT_TRUE(empty->Done);
    EXPECT_EQ(empty->Value, "link is null");
    EXPECT_TRUE(server_.Requests().empty());

    // This variant adds a query beginning with "v=" to the address, which the loop below checks
    // for both requests.
    auto done = Start(MultiUrlFileDownloader::DownloadFileApendRandAsync(
        MakeUrlList({server_.BaseUrl(0), server_.BaseUrl(1)}), "a.zip", Path("a.zip"), nullptr, false));
    StepUntil([&] { return done->Done; });
    // Both mirrors fail, and the returned text names mirror 1: the last error is the one that is
    // kept.
    EXPECT_EQ(done->Value, "donload error ex:link:" + server_.Url("a.zip", 1) +
                               " error:HTTP/1.1 500 Internal Server Error");
    ASSERT_EQ(server_.Requests().size(), 2U);
    for (const auto& request : server_.Requests())
    {
        EXPECT_TRUE(request.Query.starts_with("v=")) << request.Query;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("a.zip")));
}

TEST_F(FileDownloaderThreadTest, MultiUrlWithoutAListFails)
{
    // This overload relies on the list given to Init, which is empty here. The call ends without a
    // frame, and as a fault of the task instead of a returned error text.
    auto done = Start(MultiUrlFileDownloader::DownloadFileAsync("a.zip", Path("a.zip"), nullptr, true));
    EXPECT_TRUE(done->Done);
    EXPECT_NE(done->FaultMessage().find("Object reference"), std::string::npos);
}

}  // namespace
}  // namespace Vyr::Client
