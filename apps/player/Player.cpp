/*
 * Runs the application's start-up on a headless engine and turns the way it ended into an exit
 * status. RunPlayer checks the arguments and finds the content; Run then sets up storage, content
 * server, application and terminal session, and drives frames until something asks the engine to
 * quit. EntryWatch, the signal handlers and the exhausted-box callback each do so through Quit.
 * Much of the set-up is tied to scope, so the order of declarations in Run is also the order of
 * teardown, reversed.
 */
#include "apps/player/Player.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "apps/player/LoopbackContentServer.h"
#include "apps/player/PlayerContent.h"
#include "apps/player/PlayerOptions.h"
#include "core/errors/Exception.h"
#include "host/assets/AssetSystem.h"
#include "host/engine/Application.h"
#include "host/engine/GameObject.h"
#include "host/engine/RealClockDriver.h"
#include "host/java/DesktopStandIns.h"
#include "host/java/JavaBridge.h"
#include "host/java/JniBridge.h"
#include "host/ui/BoxPrompt.h"
#include "host/ui/TerminalSession.h"
#include "host/ui/Toolkit.h"
#include "loader/boot/Init.h"
#include "loader/launcher/StartStep.h"
#include "loader/launcher/StartWindow.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Tools
{
namespace
{

namespace fs = std::filesystem;

/// Frames the game runs after its entry before the player ends the run, so that what the entry
/// started (and the start window's last step) gets to run too.
constexpr std::int64_t FramesAfterEntry = 30;

/// The application's storage: the folder asked for, or a fresh temporary one removed at the end.
class PlayerStorage
{
public:
    explicit PlayerStorage(const std::optional<fs::path>& data)
    {
        if (data)
        {
            // Made absolute so that later use does not depend on the working directory. A folder
            // that already exists is kept with its contents.
            root_ = fs::absolute(*data);
            fs::create_directories(root_);
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "vyr-player-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw IOException("cannot make a temporary folder for the application's storage");
        }
        root_ = pattern;
        // Set only once the folder exists; a folder the caller named is never marked, and so never
        // removed.
        temporary_ = true;
    }
    PlayerStorage(const PlayerStorage&) = delete;
    PlayerStorage& operator=(const PlayerStorage&) = delete;
    PlayerStorage(PlayerStorage&&) = delete;
    PlayerStorage& operator=(PlayerStorage&&) = delete;
    ~PlayerStorage()
    {
        if (temporary_)
        {
            // A failed removal is ignored, since a destructor must not throw.
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        }
    }

    [[nodiscard]] const fs::path& Root() const noexcept { return root_; }

private:
    fs::path root_;
    bool temporary_ = false;
};

/// Ends the run a little after the start-up handed over to the game's entry.
class EntryWatch
{
public:
    explicit EntryWatch(Engine::HeadlessEngine& engine) : engine_(engine)
    {
        // The pump captures `this`, so the object can be neither copied nor moved, and the
        // destructor has to take the pump out again.
        pump_ = engine_.AddFramePump([this] { Check(); });
    }
    EntryWatch(const EntryWatch&) = delete;
    EntryWatch& operator=(const EntryWatch&) = delete;
    EntryWatch(EntryWatch&&) = delete;
    EntryWatch& operator=(EntryWatch&&) = delete;
    ~EntryWatch() { engine_.RemoveFramePump(pump_); }

    // True as soon as the entry was seen, even if the run stops before the extra frames are over.
    [[nodiscard]] bool EntryRan() const noexcept { return entryFrame_.has_value(); }

private:
    void Check()
    {
        // Keeps the first frame at which the entry was seen; without the first test the count
        // would restart on every check and the run would not end here.
        if (!entryFrame_ && GameEntered())
        {
            entryFrame_ = engine_.FrameCount();
        }
        // If the entry is seen at frame 100, this asks for the quit at the first check where the
        // frame count is 130 or more.
        if (entryFrame_ && engine_.FrameCount() - *entryFrame_ >= FramesAfterEntry)
        {
            engine_.Quit(PlayerExit::EntryRan);
        }
    }

    // The start window's last step ends once the entry reported its loading done.
    static bool GameEntered() { return Client::StartWindow::Instance()->Step == Client::StartStep::Finish; }

    Engine::HeadlessEngine& engine_;
    Engine::HeadlessEngine::PumpToken pump_ = 0;
    std::optional<std::int64_t> entryFrame_;
};

/// Ends the run at the end of the frame on Ctrl-C or a polite kill, as the application quitting
/// does, so the storage is left whole (and a temporary one removed). The engine's quit is
/// lock-free, so it may be asked from a signal handler.
class QuitOnSignals
{
public:
    QuitOnSignals()
    {
        struct sigaction action
        {
        };
        // A signal handler is a plain function pointer, so the lambda cannot capture anything and
        // looks up the current engine itself. With no engine the signal does nothing.
        action.sa_handler = [](int)
        {
            if (Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current())
            {
                engine->Quit(PlayerExit::StoppedEarly);
            }
        };
        sigemptyset(&action.sa_mask);
        // The earlier handlers are saved here and put back by the destructor, so they apply again
        // once the run is over.
        sigaction(SIGINT, &action, &previousInterrupt_);
        sigaction(SIGTERM, &action, &previousTerminate_);
    }
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;
    QuitOnSignals(QuitOnSignals&&) = delete;
    QuitOnSignals& operator=(QuitOnSignals&&) = delete;
    ~QuitOnSignals()
    {
        sigaction(SIGINT, &previousInterrupt_, nullptr);
        sigaction(SIGTERM, &previousTerminate_, nullptr);
    }

private:
    struct sigaction previousInterrupt_
    {
    };
    struct sigaction previousTerminate_
    {
    };
};

/// The SDK's Android road: the Java stand-ins on an embedded JVM, installed as the process's
/// Java bridge while it lives.
class AndroidSide
{
public:
    // The scope is built from the bridge, so `bridge_` must stay declared before `scope_`. On
    // destruction the Android flag is cleared first, then the scope ends, and this object's hold
    // on the bridge goes last.
    explicit AndroidSide(const Engine::ApplicationSettings& settings)
        : bridge_(Java::JniBridge::StartEmbedded()), scope_(bridge_)
    {
        Client::SdkManager::SetAndroid(true);
        Java::DesktopStandIns::UseApplicationFolders(*bridge_, settings);
    }
    AndroidSide(const AndroidSide&) = delete;
    AndroidSide& operator=(const AndroidSide&) = delete;
    AndroidSide(AndroidSide&&) = delete;
    AndroidSide& operator=(AndroidSide&&) = delete;
    ~AndroidSide() { Client::SdkManager::SetAndroid(false); }

private:
    std::shared_ptr<Java::JniBridge> bridge_;
    Java::JavaBridgeScope scope_;
};

// Joins the non-empty texts with ": ", so "Error", "" and "Retry" give "Error: Retry". No texts
// give an empty string.
std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
    {
        if (!text.empty())
        {
            joined += (joined.empty() ? "" : ": ") + text;
        }
    }
    return joined;
}

// Sets up and runs one application, and returns how it ended. Failures of the set-up leave as
// exceptions, which RunPlayer turns into a status.
int Run(const PlayerOptions& options, const PlayerContent& content, PlayerTerminal& terminal)
{
    PlayerStorage storage(options.Data);
    std::optional<LoopbackContentServer> server;
    // The loopback server starts only when no server was named. It has to listen before the
    // packaged content is installed, because its address, with a port known only now, is passed
    // along there.
    const std::string serverUrl = options.Server ? *options.Server : server.emplace(content.Remote).BaseUrl();

    auto settings = Engine::ApplicationSettings::UnderRoot(storage.Root().string());
    settings.ResourcesPath = fs::absolute(content.Resources).string();
    settings.Platform = options.Road == SdkRoad::Android ? Engine::RuntimePlatform::Android
                                                         : Engine::RuntimePlatform::LinuxPlayer;
    // This only describes the scene; the object with the entry component is created when Populate
    // is called below.
    settings.Scenes = {Engine::BuildScene{"Init", [](Engine::HeadlessEngine& engine)
                                          { engine.CreateGameObject("Init").AddComponent<Init>(); }}};
    content.InstallPackaged(settings.StreamingAssetsPath, serverUrl);

    Engine::RealClockDriver driver;
    Engine::HeadlessEngine& engine = driver.Engine();
    Engine::Application application(settings);
    // Declared after the application, so the Java side is taken down before it.
    std::optional<AndroidSide> android;
    if (options.Road == SdkRoad::Android)
    {
        android.emplace(settings);
    }
    Ui::Toolkit toolkit(settings.ResourcesPath);
    std::optional<Ui::BoxPrompt> exhausted;
    // Holds for endings that none of the cases below recognise, such as Ctrl-C before the entry
    // ran.
    int status = PlayerExit::StoppedEarly;
    {
        // The inner block ends the session, the watch and the signal handlers before the
        // singletons below are destroyed.
        Ui::TerminalSession session(engine, toolkit,
                                    Ui::TerminalOptions{.Out = &terminal.Out,
                                                        .In = &terminal.In,
                                                        .OutputIsTerminal = terminal.OutputIsTerminal,
                                                        .InputIsTerminal = terminal.InputIsTerminal,
                                                        .Retries = options.Retries,
                                                        .OnExhausted = [&](const Ui::BoxPrompt& prompt)
                                                        {
                                                            // The prompt is copied because it is read again
                                                            // after the engine has stopped.
                                                            exhausted = prompt;
                                                            engine.Quit(PlayerExit::BoxExhausted);
                                                        }});
        EntryWatch watch(engine);
        const QuitOnSignals signals;
        terminal.Out << "vyr-player: content server " << serverUrl << ", storage " << storage.Root().string()
                     << ", " << (options.Road == SdkRoad::Android ? "Android" : "desktop") << " road\n";
        // The scene is filled only now, with the session, the watch and the signal handlers
        // already in place when the first frame runs.
        settings.Scenes.front().Populate(engine);
        const int engineStatus = driver.Run();

        // The order of these tests decides the status. An entry that was seen wins over everything
        // else: Ctrl-C 10 frames after it still gives EntryRan, not StoppedEarly.
        if (watch.EntryRan())
        {
            status = PlayerExit::EntryRan;
            terminal.Out << "vyr-player: the game's entry ran\n";
        }
        else if (exhausted)
        {
            status = PlayerExit::BoxExhausted;
            terminal.Err << "vyr-player: the start-up cannot go on, the box \"" << Joined(exhausted->Texts)
                         << "\" kept coming back\n";
        }
        else if (engineStatus == PlayerExit::StartUpFailed || engineStatus == PlayerExit::UpdateRequired)
        {
            status = engineStatus;
            terminal.Err << (engineStatus == PlayerExit::StartUpFailed
                                 ? "vyr-player: the start-up ended on an error (the box above)\n"
                                 : "vyr-player: the application must be updated first (the box above)\n");
        }
        else
        {
            terminal.Err << "vyr-player: the engine stopped before the game's entry ran\n";
        }
    }
    Client::SdkManager::DestroyInstance();
    Assets::AssetSystem::Destroy();
    return status;
}

}  // namespace

int RunPlayer(const std::vector<std::string>& arguments, PlayerTerminal terminal)
{
    const fs::path defaultContent = VYR_SAMPLE_CONTENT;
    auto parsed = ParsePlayerArguments(arguments, defaultContent);
    // The parser returns either a refusal text or the options.
    if (const std::string* refusal = std::get_if<std::string>(&parsed))
    {
        terminal.Err << "vyr-player: " << *refusal << "\nrun vyr-player --help for the options\n";
        return PlayerExit::BadArguments;
    }
    const PlayerOptions& options = std::get<PlayerOptions>(parsed);
    if (options.Help)
    {
        WritePlayerUsage(terminal.Out, defaultContent);
        return PlayerExit::EntryRan;
    }
    std::optional<PlayerContent> content;
    try
    {
        // The flag is true when no server was named, which is the case where Run serves the
        // content's remote folder itself.
        content = PlayerContent::Of(options.Content, !options.Server);
    }
    catch (const Exception& e)
    {
        terminal.Err << "vyr-player: " << e.Message() << "\n";
        // Unusable content counts as a bad argument, unlike the failures inside Run, which end in
        // CannotRun.
        return PlayerExit::BadArguments;
    }
    try
    {
        return Run(options, *content, terminal);
    }
    catch (const Exception& e)
    {
        terminal.Err << "vyr-player: " << e.Message() << "\n";
    }
    catch (const std::exception& e)
    {
        terminal.Err << "vyr-player: " << e.what() << "\n";
    }
    return PlayerExit::CannotRun;
}

}  // namespace Vyr::Tools
