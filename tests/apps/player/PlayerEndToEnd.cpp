/*
 * Starts the player executable as a child process and judges it by exit status, captured text, the
 * bundles it fetched and the marks in its log files. The update test runs it three times on one
 * storage, each time against a new `RecordingServer`, so its blocks depend on their order. The
 * other two tests give it a module changed after signing and a port where nobody listens. `Marks`
 * and `Steps` turn the logs into sequences that can be compared. The paths of the executable, the
 * contents and the signing key come from macros set by the build.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/content/CodeSigning.h"
#include "apps/player/Player.h"
#include "core/serialization/JsonHelper.h"
#include "platform/records/LogDesInfo.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Tools
{
namespace
{

namespace fs = std::filesystem;
using Testing::ReadTextFile;
using Testing::TempFolder;

/// A content server for the runs that records which files the player fetched.
class RecordingServer
{
public:
    // When the constructor returns, the port is known and the server is running, so `Url` can be
    // passed to a player at once.
    explicit RecordingServer(const fs::path& folder)
    {
        server_.set_mount_point("/", folder.string());
        // One request per connection, so an idle connection kept open by a client does not hold up
        // the shutdown.
        server_.set_keep_alive_max_count(1);
        // The logger is called on the server's threads while the test reads the list on its own,
        // hence the lock on both sides.
        server_.set_logger(
            [this](const httplib::Request& request, const httplib::Response& /*response*/)
            {
                const std::lock_guard lock(mutex_);
                paths_.push_back(request.path);
            });
        // Binds before the thread starts, so the port chosen by the system is already stored when
        // the address is asked for.
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits for the listener to enter its loop, so that the destructor's `stop` meets a
        // running server.
        while (!server_.is_running())
        {
            std::this_thread::yield();
        }
    }
    // The listener thread and the logger both hold `this`, so the object has to stay where it was
    // made.
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;
    RecordingServer(RecordingServer&&) = delete;
    RecordingServer& operator=(RecordingServer&&) = delete;
    ~RecordingServer()
    {
        // The order matters: the listener returns only once the server has been stopped, and a
        // thread destroyed without being joined would end the program.
        server_.stop();
        listener_.join();
    }

    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    /// The bundles fetched since the last call.
    [[nodiscard]] std::set<std::string> TakeBundles()
    {
        const std::lock_guard lock(mutex_);
        // A set, so neither the order of the downloads nor a repeated request for the same bundle
        // matters.
        std::set<std::string> bundles;
        for (const std::string& path : paths_)
        {
            if (path.starts_with("/files/"))
            {
                // Cuts off the seven characters of "/files/": "/files/a.bundle" becomes
                // "a.bundle", the form that `BundlesOf` gives.
                bundles.insert(path.substr(7));
            }
        }
        // Drops the other paths as well, so the next call starts from nothing.
        paths_.clear();
        return bundles;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread listener_;
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

struct PlayerRun
{
    // Keeps -1 when the process could not be started, a value that no exit status takes.
    int Status = -1;
    std::string Out;
    std::string Err;
};

/// The player as its own process (the hot-update code loads once per process), without a
/// terminal: boxes are answered automatically.
PlayerRun Player(const std::vector<std::string>& arguments, const TempFolder& folder)
{
    const std::string out = folder / "player.out";
    const std::string err = folder / "player.err";
    std::vector<std::string> all{VYR_PLAYER};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The spawn call wants writable pointers with a null at the end. They point into the strings
    // of `all`, which must not change from here on.
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (std::string& argument : all)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input ends at once, and both outputs go to files, so the player cannot block on a full pipe
    // while this process waits. The files are emptied on opening, so runs that share a folder do
    // not mix their text.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    PlayerRun run;
    // The error number is the return value here. Without a child there is nothing to wait for, so
    // this returns before `waitpid`.
    if (spawned != 0)
    {
        run.Err = "cannot start the player";
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as shells do it: signal 11 gives 128 + 11 = 139, so a crash is
    // not mistaken for a normal exit.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Out = ReadTextFile(out);
    run.Err = ReadTextFile(err);
    return run;
}

bool Has(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

/// The start-marks of the storage's log files, (step, sub-step), in the order written.
std::vector<std::pair<int, int>> Marks(const fs::path& data)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(data / "PersistentData/LogFiles"))
    {
        if (entry.is_regular_file())
        {
            files.push_back(entry.path());
        }
    }
    // Directories are walked in no particular order. Sorting by path gives the order of writing as
    // long as the log files' names sort by time.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<int, int>> marks;
    for (const fs::path& file : files)
    {
        std::istringstream lines(ReadTextFile(file));
        for (std::string line; std::getline(lines, line);)
        {
            // Picks the lines by their text before parsing, so records of another shape never
            // reach `FromJson`.
            if (Has(line, "\"PlayerEnterGameMark\""))
            {
                const auto record = JsonHelper::FromJson<EnterGameLog>(line);
                marks.emplace_back(record.Step, record.Step2);
            }
        }
    }
    return marks;
}

/// The marks of the start-up's steps (sub-step 0), in order.
std::vector<int> Steps(const std::vector<std::pair<int, int>>& marks)
{
    std::vector<int> steps;
    for (const auto& [step, step2] : marks)
    {
        // From (50, 0), (70, 0), (70, 26), (72, 0) this keeps 50, 70 and 72. Marks with a step
        // below 50 are dropped as well.
        if (step2 == 0 && step >= 50)
        {
            steps.push_back(step);
        }
    }
    return steps;
}

// The bundles a content folder offers, by bare file name, to be compared with what the server saw.
std::set<std::string> BundlesOf(const fs::path& content)
{
    std::set<std::string> bundles;
    for (const auto& entry : fs::directory_iterator(content / "remote/files"))
    {
        bundles.insert(entry.path().filename().string());
    }
    return bundles;
}

// Compared as a whole, so a step that is missing, repeated or out of order fails. A start that
// downloads nothing has to show the same list.
const std::vector<int> StartUpSteps = {50, 52, 54, 56, 58, 66, 68, 70, 72};

// Each test gets a new fixture object and with it an empty folder; runs within one test share that
// folder.
class PlayerEndToEndTest : public ::testing::Test
{
protected:
    TempFolder folder_;
    const fs::path sample_ = VYR_PLAYER_CONTENT;
    const fs::path next_ = VYR_NEXT_CONTENT;
};

TEST_F(PlayerEndToEndTest, StartsDownloadOnceAndUpdateOnlyWhatChanged)
{
    // This storage is what links the three blocks. Each has its own server, whose record starts
    // empty.
    const std::string data = folder_ / "data";

    // First start: everything is downloaded, the code is loaded and the game entered.
    {
        RecordingServer server(sample_ / "remote");
        const PlayerRun run = Player({"--server", server.Url(), "--data", data}, folder_);
        ASSERT_EQ(run.Status, PlayerExit::EntryRan) << run.Out << run.Err;
        EXPECT_TRUE(Has(run.Out, "[Start_Window] opened")) << run.Out;
        EXPECT_TRUE(Has(run.Out, "vyr-player: the game's entry ran")) << run.Out;
        EXPECT_TRUE(Has(run.Err, "sample game: init")) << run.Err;
        EXPECT_TRUE(Has(run.Err, "sample game: start")) << run.Err;
        EXPECT_FALSE(Has(run.Err, "sample game: version 2"));
        EXPECT_EQ(server.TakeBundles(), BundlesOf(sample_));
        const auto marks = Marks(data);
        EXPECT_EQ(Steps(marks), StartUpSteps);
        // The code loader's own marks lie between 70 and 72, the module's after the metadata.
        const auto at = [&](int step, int step2) { return std::ranges::find(marks, std::pair{step, step2}); };
        // A missing mark makes `at` return the end, which then fails as the left side of the next
        // comparison. The last mark, 72, is already known to be there from the step list.
        EXPECT_LT(at(70, 0), at(70, 26));
        EXPECT_LT(at(70, 26), at(70, 284));
        EXPECT_LT(at(70, 284), at(72, 0));
        // Removes the logs alone: the next block then reads only its own marks, while the
        // downloaded files stay.
        fs::remove_all(fs::path(data) / "PersistentData/LogFiles");
    }

    // Second start on the same storage: nothing is downloaded again.
    {
        RecordingServer server(sample_ / "remote");
        const PlayerRun run = Player({"--server", server.Url(), "--data", data}, folder_);
        ASSERT_EQ(run.Status, PlayerExit::EntryRan) << run.Out << run.Err;
        EXPECT_TRUE(Has(run.Err, "sample game: start")) << run.Err;
        EXPECT_EQ(server.TakeBundles(), std::set<std::string>{});
        EXPECT_EQ(Steps(Marks(data)), StartUpSteps);
        fs::remove_all(fs::path(data) / "PersistentData/LogFiles");
    }

    // A new version on the servers: only the bundles that changed come, and the new code runs.
    {
        RecordingServer server(next_ / "remote");
        const PlayerRun run =
            Player({"--content", next_.string(), "--server", server.Url(), "--data", data}, folder_);
        ASSERT_EQ(run.Status, PlayerExit::EntryRan) << run.Out << run.Err;
        EXPECT_TRUE(Has(run.Err, "sample game: version 2 started in Game")) << run.Err;
        std::set<std::string> changed;
        // Sets are sorted, as `set_difference` requires. Names are all that is compared, so a
        // changed bundle has to have a new one: {a, b2} against {a, b1} leaves {b2}.
        std::ranges::set_difference(BundlesOf(next_), BundlesOf(sample_),
                                    std::inserter(changed, changed.end()));
        // Some bundles have to differ, but not all of them; otherwise the last check could not
        // tell an update from no download or a full one.
        ASSERT_FALSE(changed.empty());
        EXPECT_LT(changed.size(), BundlesOf(next_).size());
        EXPECT_EQ(server.TakeBundles(), changed);
    }
}

/// Copies a folder's files over another's (what is not in `from` stays).
void CopyInto(const fs::path& from, const fs::path& to)
{
    // `fs::copy` does not create missing parent folders, so the whole path is made first.
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST_F(PlayerEndToEndTest, AModuleChangedByOneByteIsRefusedWithTheErrorBox)
{
    // The sample package again, signed as it is, but with one byte of the model changed.
    const fs::path source = folder_.Path() / "source/BasePackage";
    // Signing comes before the change, so the list describes the unchanged module and only the
    // module's bytes disagree with it.
    CodeSigning::StageSignedSource(VYR_SAMPLE_STAGED_SOURCE, source, "1", VYR_SAMPLE_CODE_KEY);
    {
        // Opening for both reading and writing keeps the content; for writing alone it would empty
        // the file.
        std::fstream model(source / "HotDll_Model.dll", std::ios::in | std::ios::out | std::ios::binary);
        model.seekg(4096);
        char byte = 0;
        model.get(byte);
        // Reading moved the position on by one, and a seek is required between reading and writing
        // in any case.
        model.seekp(4096);
        // Flips one bit, so the byte differs whatever it was, and the file keeps its length.
        model.put(static_cast<char>(byte ^ 0x01));
    }
    const fs::path content = folder_.Path() / "content";
    CopyInto(sample_ / "packaged", content / "packaged");
    CopyInto(sample_ / "resources", content / "resources");
    CopyInto(sample_ / "remote/logo", content / "remote/logo");
    fs::copy_file(sample_ / "remote/version.json", content / "remote/version.json");
    const fs::path built = folder_.Path() / "built";
    std::ostringstream tool;
    // No `--code-key` is passed: the source was signed when it was staged, and signing it now
    // would cover the changed byte.
    tool << "'" << VYR_CONTENT_TOOL << "' package --source '" << source.string()
         << "' --name BasePackage --version 1 --out '" << built.string() << "' --tags '" << VYR_SAMPLE_TAGS
         << "' > /dev/null";
    ASSERT_EQ(std::system(tool.str().c_str()), 0);
    for (const auto& entry : fs::directory_iterator(built))
    {
        const bool bundle = entry.path().extension() == ".bundle";
        // Sorts the tool's output into the layout of the server's folder: bundles into `files`,
        // everything else into `ver1`.
        const fs::path target = content / "remote" / (bundle ? "files" : "ver1");
        fs::create_directories(target);
        fs::copy_file(entry.path(), target / entry.path().filename());
    }

    const PlayerRun run = Player({"--content", content.string(), "--data", folder_ / "data"}, folder_);
    EXPECT_EQ(run.Status, PlayerExit::StartUpFailed) << run.Out << run.Err;
    EXPECT_TRUE(Has(run.Out, "[ConfirmBoxStart_MsgBox] opened")) << run.Out;
    EXPECT_TRUE(Has(run.Out, "HotDll_Model.dll")) << run.Out;
    EXPECT_TRUE(Has(run.Err, "vyr-player: the start-up ended on an error")) << run.Err;
    EXPECT_FALSE(Has(run.Err, "sample game: init")) << run.Err;
    EXPECT_FALSE(Has(run.Out, "the game's entry ran"));
    const auto marks = Marks(folder_.Path() / "data");
    // The update test expects this mark in a normal start, so its absence shows that the module
    // was refused before it was loaded, not after.
    EXPECT_EQ(std::ranges::find(marks, std::pair{70, 26}), marks.end()) << "the model was loaded";
}

TEST_F(PlayerEndToEndTest, AnUnreachableServerEndsAfterItsRetries)
{
    // A port held by a socket that does not listen: connections to it are refused at once.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    // Zero-initialised, so the port is 0 and `bind` picks a free one, which `getsockname` then
    // reads back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    // `holder` stays open during the run, so no other process can take the port and start to
    // answer on it.
    const PlayerRun run =
        Player({"--server", "http://127.0.0.1:" + std::to_string(port) + "/", "--retries", "1"}, folder_);
    // Has a status of its own, apart from `StartUpFailed`: the run ends because the error box came
    // back more often than the one retry allows.
    EXPECT_EQ(run.Status, PlayerExit::BoxExhausted) << run.Out << run.Err;
    EXPECT_TRUE(Has(run.Err, "kept coming back")) << run.Err;
    EXPECT_FALSE(Has(run.Out, "the game's entry ran"));
    ::close(holder);
}

}  // namespace
}  // namespace Vyr::Tools
