#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/Assembly.h"
#include "core/reflection/TypeRegistration.h"
#include "host/hotload/HotUpdateRuntime.h"
#include "loader/LoaderAssembly.h"
#include "loader/code/CodeLoader.h"
#include "runtime/progress/PreProgress.h"
#include "tests/loader/code/CodeLoaderWorld.h"

// The entry of the modules that the recording runtime hands out: the test's own assembly stands in
// for the model. Registered types, so outside an anonymous namespace.
namespace Vyr::CodeLoaderStandIns
{

inline Testing::CodeLoaderWorld* world = nullptr;
inline std::int32_t progress = 0;

class Entry
{
public:
    Entry() = delete;

    static void Init() { world->Note("Entry.Init"); }
    static void Start() { world->Note("Entry.Start"); }
    static PreProgress GetLoadProgress()
    {
        world->Note("Entry.GetLoadProgress");
        PreProgress reported;
        reported.SetProgress(progress, 100);
        return reported;
    }
    static void End() { world->Note("Entry.End"); }
};

/// A type of the stand-in hotfix.
class HotfixType : public Object
{
};

}  // namespace Vyr::CodeLoaderStandIns

VYR_DEFINE_ASSEMBLY("Vyr.CodeLoaderTest")

VYR_REGISTER_TYPE(Vyr::CodeLoaderStandIns::Entry, "Vyr.Entry")
{
    type.StaticMethod<&Vyr::CodeLoaderStandIns::Entry::Init>("Init");
    type.StaticMethod<&Vyr::CodeLoaderStandIns::Entry::Start>("Start");
    type.StaticMethod<&Vyr::CodeLoaderStandIns::Entry::GetLoadProgress>("GetLoadProgress");
    type.StaticMethod<&Vyr::CodeLoaderStandIns::Entry::End>("End");
}

namespace Vyr
{
namespace
{

using HotUpdate::HomologousImageMode;
using Testing::CodeContent;
using Testing::CodeLoaderWorld;
using Testing::EditorScope;
using testing::ElementsAre;
using testing::HasSubstr;

std::string Text(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The stand-in hotfix: a module loaded at run time with one type.
Assembly& HotfixAssembly()
{
    static Assembly& hotfix = []() -> Assembly&
    {
        static Assembly assembly{"Vyr.CodeLoaderTest.Hotfix", Assembly::Loading::Loadable};
        TypeBuilder<CodeLoaderStandIns::HotfixType> type{"Vyr.CodeLoaderTest.HotfixType"};
        type.Base<Object>();
        TypeRegistry::Instance().Register(std::move(type).Finish(), assembly);
        return assembly;
    }();
    return hotfix;
}

/// A hot-update runtime that tells the world's trace what it is handed and loads nothing: the
/// test's assembly stands in for the model, `HotfixAssembly` for the hotfix.
class RecordingRuntime final : public HotUpdate::IHotUpdateRuntime
{
public:
    explicit RecordingRuntime(CodeLoaderWorld& world) : world_(world) {}

    const Assembly& LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                 ModuleSymbols symbols) override
    {
        return Load(name, "load " + std::string(name) + " '" + Text(bytes) + "'" + Scope(symbols));
    }
    const Assembly& LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                 std::span<const std::byte> symbolBytes, ModuleSymbols symbols) override
    {
        return Load(name, "load " + std::string(name) + " '" + Text(bytes) + "' with '" + Text(symbolBytes) +
                              "'" + Scope(symbols));
    }
    std::int32_t LoadMetadataForAotAssembly(std::span<const std::byte> bytes,
                                            HomologousImageMode mode) override
    {
        world_.Note("supplement '" + Text(bytes) + "' mode " + std::to_string(static_cast<int>(mode)));
        return refused.contains(Text(bytes)) ? 2 : 0;
    }

    /// Metadata bytes answered with a refusal (code 2).
    std::set<std::string> refused;
    /// A module name whose load throws.
    std::string failing;

private:
    static std::string Scope(ModuleSymbols symbols)
    {
        return symbols == ModuleSymbols::Global ? " global" : " local";
    }

    const Assembly& Load(std::string_view name, std::string event)
    {
        world_.Note(std::move(event));
        if (name == failing)
        {
            throw InvalidOperationException("cannot load hot-update module " + std::string(name) +
                                            ": refused");
        }
        return name == "HotDll_Model.dll" ? static_cast<const Assembly&>(ModuleAssembly()) : HotfixAssembly();
    }

    CodeLoaderWorld& world_;
};

/// The trace of both modules and the registration outside the symbol-file branch, after what
/// comes before the model.
const std::vector<std::string>& ModulesWithTheirMarks()
{
    static const std::vector<std::string> trace = {
        // A frame, the model with its lines and marks, a frame.
        "frame", "info load hotdll_model.dll", "mark 70/26 加载 hotdll_model.dll 开始",
        "load HotDll_Model.dll 'model bytes' global", "info load end hotdll_model.dll",
        "mark 70/28 加载 hotdll_model.dll 结束", "frame",
        // The hotfix: a frame, a frame, its lines and marks, a frame.
        "frame", "frame", "info load hotdll_hotfix.dll", "mark 70/282 加载 hotdll_hotfix.dll 开始",
        "load HotDll_Hotfix.dll 'hotfix bytes' local", "mark 70/284 加载 hotdll_hotfix.dll 结束",
        "info load end hotdll_hotfix.dll", "frame",
        // A frame, then the registration.
        "frame", "info EventSystem.Instance.Add start", "mark 70/286 系统初始化",
        "mark 70/288 系统初始化 结束", "info EventSystem.Instance.Add end"};
    return trace;
}

class CodeLoaderTest : public ::testing::Test
{
public:
    CodeLoaderTest()
    {
        CodeLoaderStandIns::world = &world;
        CodeLoaderStandIns::progress = 0;
    }
    ~CodeLoaderTest() override { CodeLoaderStandIns::world = nullptr; }
    CodeLoaderTest(const CodeLoaderTest&) = delete;
    CodeLoaderTest& operator=(const CodeLoaderTest&) = delete;
    CodeLoaderTest(CodeLoaderTest&&) = delete;
    CodeLoaderTest& operator=(CodeLoaderTest&&) = delete;

protected:
    /// The trace from the stretch of the start-mark after the asset loads on (how many frames the
    /// loads take is the asset-package system's affair), checking what comes before it.
    std::vector<std::string> TraceAfterTheLoads()
    {
        const std::vector<std::string>& trace = world.Trace();
        const auto mark = std::find(trace.begin(), trace.end(), "mark 70/24 加载Dll ab包 结束");
        EXPECT_NE(mark, trace.end());
        const auto stretch = std::find(std::make_reverse_iterator(mark), trace.rend(), "frame").base();
        const std::vector<std::string> before(trace.begin(), stretch);
        EXPECT_GE(before.size(), 3U);
        EXPECT_THAT(std::vector<std::string>(before.begin(), before.begin() + 3),
                    ElementsAre("info async dll", "mark 70/22 加载Dll ab包 开始", "frame"));
        EXPECT_TRUE(
            std::all_of(before.begin() + 2, before.end(), [](const std::string& e) { return e == "frame"; }))
            << testing::PrintToString(before);
        return {stretch, trace.end()};
    }

    /// Runs `LoadDllAsync` to its end; the message of its fault, or "".
    std::string Load()
    {
        const auto outcome = world.Run(world.loader.LoadDllAsync());
        EXPECT_TRUE(outcome.Done);
        return outcome.FaultMessage();
    }

    /// Publishes the stand-in code and runs `LoadDllAsync` in an editor run or a device's, asking
    /// for symbol files or not; the message of its fault, or "".
    std::string LoadAs(bool editor, bool symbolFiles)
    {
        const EditorScope scope(editor);
        world.options.IsLoadDllPbd = symbolFiles;
        world.Publish(CodeContent::Of("model bytes", "hotfix bytes"));
        return Load();
    }

    /// After a load, however it ended: no load of the package is left, nor any bundle.
    void ExpectEveryHandleReleased()
    {
        world.Step();
        EXPECT_EQ(CodeLoaderWorld::BasePackage().LoadedBundleCount(), 0U);
    }

    CodeLoaderWorld world;
    std::shared_ptr<RecordingRuntime> runtime = std::make_shared<RecordingRuntime>(world);
    HotUpdate::HotUpdateRuntimeScope useRuntime{runtime};
};

TEST_F(CodeLoaderTest, OutsideTheEditorTheMetadataComesFirstAndNoSymbolFileIsAskedFor)
{
    ASSERT_EQ(LoadAs(false, true), "");

    std::vector<std::string> expected = {
        "mark 70/24 加载Dll ab包 结束", "info async dll end",
        // The three metadata files, in the group's order, a frame after each.
        "info aot load System.Core.dll", "supplement 'System.Core metadata' mode 1",
        "info aot load end System.Core.dll", "frame", "info aot load System.dll",
        "supplement 'System metadata' mode 1", "info aot load end System.dll", "frame",
        "info aot load mscorlib.dll", "supplement 'mscorlib metadata' mode 1",
        "info aot load end mscorlib.dll", "frame"};
    expected.insert(expected.end(), ModulesWithTheirMarks().begin(), ModulesWithTheirMarks().end());
    EXPECT_EQ(TraceAfterTheLoads(), Testing::Canonical(expected));
    EXPECT_EQ(world.loader.model, &ModuleAssembly());
    EXPECT_EQ(world.loader.hotfix, &HotfixAssembly());
    ExpectEveryHandleReleased();
}

TEST_F(CodeLoaderTest, InTheEditorWithoutSymbolFilesNoMetadataIsLoaded)
{
    ASSERT_EQ(LoadAs(true, false), "");

    std::vector<std::string> expected = {"mark 70/24 加载Dll ab包 结束", "info async dll end"};
    expected.insert(expected.end(), ModulesWithTheirMarks().begin(), ModulesWithTheirMarks().end());
    EXPECT_EQ(TraceAfterTheLoads(), Testing::Canonical(expected));
    ExpectEveryHandleReleased();
}

TEST_F(CodeLoaderTest, InTheEditorWithSymbolFilesBothAreLoadedWithoutTheLoadLinesAndMarks)
{
    ASSERT_EQ(LoadAs(true, true), "");

    // Each symbol file's load takes the frames the asset-package system needs; then a frame, the
    // module, a frame.
    std::vector<std::string> events;
    for (const std::string& event : TraceAfterTheLoads())
    {
        if (event != "frame")
        {
            events.push_back(event);
        }
    }
    EXPECT_THAT(events,
                ElementsAre("info async dll end", "mark 70/24 加载Dll ab包 结束",
                            "load HotDll_Model.dll 'model bytes' with 'model symbols' global",
                            "load HotDll_Hotfix.dll 'hotfix bytes' with 'hotfix symbols' local",
                            "info EventSystem.Instance.Add start", "info EventSystem.Instance.Add end",
                            "mark 70/286 系统初始化", "mark 70/288 系统初始化 结束"));
    const std::vector<std::string>& trace = world.Trace();
    const auto model = std::find(trace.begin(), trace.end(), events[2]);
    const auto hotfix = std::find(trace.begin(), trace.end(), events[3]);
    ASSERT_NE(model, trace.end());
    ASSERT_NE(hotfix, trace.end());
    EXPECT_EQ(*(model - 1), "frame");
    EXPECT_EQ(*(model + 1), "frame");
    EXPECT_EQ(*(hotfix - 1), "frame");
    EXPECT_EQ(*(hotfix + 1), "frame");
    ExpectEveryHandleReleased();
}

TEST_F(CodeLoaderTest, TheTypesOfCoreLoaderModelAndHotfixAreRegisteredInThatOrder)
{
    ASSERT_EQ(LoadAs(true, false), "");

    const TypeMap& types = world.events.GetTypes();
    std::vector<std::string_view> modules;
    for (const auto& [name, type] : types)
    {
        const std::string_view module = CoreAssembly().GetType(name) == type     ? "core"
                                        : LoaderAssembly().GetType(name) == type ? "loader"
                                        : ModuleAssembly().GetType(name) == type ? "model"
                                        : HotfixAssembly().GetType(name) == type ? "hotfix"
                                                                                 : "other";
        if (modules.empty() || modules.back() != module)
        {
            modules.push_back(module);
        }
    }
    EXPECT_THAT(modules, ElementsAre("core", "loader", "model", "hotfix"));
    EXPECT_NE(types.Find("Vyr.Entry"), nullptr);
    EXPECT_NE(types.Find("Vyr.CodeLoaderTest.HotfixType"), nullptr);
}

TEST_F(CodeLoaderTest, TheEntryIsCalledByNameInTheStartWindowsOrder)
{
    EXPECT_THROW(world.loader.StartAsync(), InvalidOperationException);
    ASSERT_EQ(LoadAs(true, false), "");

    const std::size_t before = world.Trace().size();
    world.loader.StartAsync();
    world.Step();
    world.loader.EndAsync();
    CodeLoaderStandIns::progress = 100;
    const PreProgress reported = world.loader.GetLoadProgressAsync();
    EXPECT_EQ(reported.PrePro, 100);
    EXPECT_EQ(reported.PreTime, 100);
    const std::vector<std::string> calls(world.Trace().begin() + static_cast<std::ptrdiff_t>(before),
                                         world.Trace().end());
    EXPECT_THAT(calls,
                ElementsAre("Entry.Init", "Entry.Start", "frame", "Entry.End", "Entry.GetLoadProgress"));
}

TEST_F(CodeLoaderTest, AFileThatIsNotTheSignedOneIsRefusedByNameBeforeAnythingIsHandedOver)
{
    const EditorScope device(false);
    struct Case
    {
        const char* what;
        void (*adjust)(CodeContent&);
        std::string refusal;
        bool withoutKey = false;
    };
    const std::vector<Case> cases = {
        {"one byte of the model changed",
         [](CodeContent& c) { c.ChangedAfterSigning["HotDll_Model.dll"] = "model bytez"; },
         "HotDll_Model.dll is refused: the SHA-256 of its bytes is "},
        {"one byte of the hotfix changed",
         [](CodeContent& c) { c.ChangedAfterSigning["HotDll_Hotfix.dll"] = "hotfix bytez"; },
         "HotDll_Hotfix.dll is refused: the SHA-256 of its bytes is "},
        {"a metadata file changed",
         [](CodeContent& c) { c.ChangedAfterSigning["aot/System.dll"] = "System metadatA"; },
         "System.dll is refused: the SHA-256 of its bytes is "},
        {"a metadata file the list lacks",
         [](CodeContent& c) { c.ChangedAfterSigning["aot/Extra.dll"] = "extra"; },
         "Extra.dll is refused: the code digest list has no digest of it"},
        // The application keeps the first key's public half.
        {"signed with another key",
         [](CodeContent& c) { c.Key.PrivateKeyPem = CodeSignature::GenerateKeyPair().PrivateKeyPem; },
         "HotDll_Model.dll is refused: the signature of the code digest list does not verify"},
        {"a list of another version", [](CodeContent& c) { c.ListedVersion = "2"; },
         R"(HotDll_Model.dll is refused: the code digest list belongs to package version "2", not to the version being loaded, "3")"},
        {"no list", [](CodeContent& c) { c.WithDigestList = false; },
         "HotDll_Model.dll is refused: the code digest list is not available: cannot load "
         "CodeDigestList.json from "
         "BasePackage"},
        {"no key in the package configuration", [](CodeContent&) {},
         "HotDll_Model.dll is refused: no code signing key is configured (PackageInfo.CodeSignKey)", true},
    };
    for (const Case& c : cases)
    {
        CodeContent content = CodeContent::Of("model bytes", "hotfix bytes");
        c.adjust(content);
        world.Publish(content);
        if (c.withoutKey)
        {
            world.package.Info->CodeSignKey.reset();
        }
        const std::size_t before = world.Trace().size();
        EXPECT_THAT(Load(), HasSubstr(c.refusal)) << c.what;
        const std::vector<std::string>& trace = world.Trace();
        EXPECT_TRUE(std::none_of(trace.begin() + static_cast<std::ptrdiff_t>(before), trace.end(),
                                 [](const std::string& e)
                                 { return e.starts_with("load ") || e.starts_with("supplement "); }))
            << c.what;
        EXPECT_EQ(world.loader.model, nullptr) << c.what;
        EXPECT_EQ(world.loader.hotfix, nullptr) << c.what;
        EXPECT_TRUE(world.events.GetTypes().Empty()) << c.what;
        ExpectEveryHandleReleased();
        world.ResetAssets();
    }
}

TEST_F(CodeLoaderTest, AMetadataFileTheRuntimeRefusesIsAWarningAndTheNextOneFollows)
{
    runtime->refused.insert("System metadata");
    ASSERT_EQ(LoadAs(false, false), "");
    const std::vector<std::string>& trace = world.Trace();
    const auto refused = std::find(trace.begin(), trace.end(), "supplement 'System metadata' mode 1");
    ASSERT_NE(refused, trace.end());
    EXPECT_THAT(
        std::vector<std::string>(refused + 1, refused + 4),
        ElementsAre("warning aot load refused System.dll: 2", "info aot load end System.dll", "frame"));
    EXPECT_NE(std::find(trace.begin(), trace.end(), "supplement 'mscorlib metadata' mode 1"), trace.end());
    EXPECT_EQ(world.loader.hotfix, &HotfixAssembly());
}

TEST_F(CodeLoaderTest, AnAssetThatCannotBeLoadedOrAModuleTheRuntimeRefusesFailsTheLoad)
{
    const EditorScope editor(true);
    CodeContent content = CodeContent::Of("model bytes", "hotfix bytes");
    content.Files.erase("HotDll_Hotfix.dll");
    world.Publish(content);
    EXPECT_THAT(Load(), HasSubstr("cannot load HotDll_Hotfix.dll from BasePackage: "));
    EXPECT_EQ(world.loader.model, nullptr);
    ExpectEveryHandleReleased();

    // The runtime refuses the hotfix once the model is in: the error reaches the caller and
    // nothing goes to the event system.
    world.ResetAssets();
    world.Publish(CodeContent::Of("model bytes", "hotfix bytes"));
    runtime->failing = "HotDll_Hotfix.dll";
    EXPECT_EQ(Load(), "cannot load hot-update module HotDll_Hotfix.dll: refused");
    EXPECT_EQ(world.loader.model, &ModuleAssembly());
    EXPECT_EQ(world.loader.hotfix, nullptr);
    EXPECT_TRUE(world.events.GetTypes().Empty());
    ExpectEveryHandleReleased();
}

}  // namespace
}  // namespace Vyr
