#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "core/reflection/TypeRegistry.h"
#include "host/hotload/HotUpdateRuntime.h"
#include "loader/LoaderAssembly.h"
#include "loader/code/CodeLoader.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "runtime/objects/StaticMethod.h"
#include "samples/HotDll_Hotfix/BattleRound.h"
#include "tests/loader/code/CodeLoaderWorld.h"
#include "tests/plugin/SampleModules.h"

namespace Vyr
{
namespace
{

using HotUpdate::HotUpdateRuntime;
using Testing::CodeContent;
using Testing::CodeLoaderWorld;
using Testing::EditorScope;
using testing::ElementsAre;
using Testing::FindScene;
using testing::HasSubstr;
using Testing::ReadModuleFile;

std::string FileText(const char* path)
{
    const std::vector<std::byte> bytes = ReadModuleFile(path);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

CodeContent SampleCode()
{
    return CodeContent::Of(FileText(VYR_MODULE_HOTDLL_MODEL), FileText(VYR_MODULE_HOTDLL_HOTFIX));
}

TEST(CodeLoaderTest, TheSampleGameIsLoadedFromItsPackageAndStartedAsTheStartWindowDoes)
{
    const EditorScope device(false);
    CodeLoaderWorld world;
    world.Publish(SampleCode());
    ASSERT_NO_FATAL_FAILURE(Testing::ExpectTheSampleGameLoads(world));
    EXPECT_EQ(HotUpdateRuntime::Process().MetadataSupplements().size(), 3U);

    // The types of the core, the loader, the model and the hotfix, in that order.
    std::vector<std::string_view> modules;
    for (const auto& [name, type] : world.events.GetTypes())
    {
        const std::string_view module = CoreAssembly().GetType(name) == type         ? "core"
                                        : LoaderAssembly().GetType(name) == type     ? "loader"
                                        : world.loader.model->GetType(name) == type  ? "model"
                                        : world.loader.hotfix->GetType(name) == type ? "hotfix"
                                                                                     : "other";
        if (modules.empty() || modules.back() != module)
        {
            modules.push_back(module);
        }
    }
    EXPECT_THAT(modules, ElementsAre("core", "loader", "model", "hotfix"));

    // The start window's order: start, a frame, end, then the progress once a frame until 100.
    world.loader.StartAsync();
    ASSERT_NE(Root::Instance(), nullptr);
    ASSERT_NE(FindScene("Game"), nullptr);
    world.Step();
    world.loader.EndAsync();
    std::vector<std::int32_t> progress;
    for (int frame = 0; frame < 10; ++frame)
    {
        progress.push_back(world.loader.GetLoadProgressAsync().PrePro);
        if (progress.back() >= 100)
        {
            break;
        }
        world.Step();
    }
    EXPECT_THAT(progress, ElementsAre(10, 40, 70, 100));

    // The battle test's entry, in the hotfix, builds on the model.
    StaticMethod(*world.loader.hotfix, "Vyr.BattleTestEntry", "Start").Run();
    Scene* battle = FindScene("Battle");
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->GetComponent<Client::BattleRound>(), nullptr);
    world.Step();
    EXPECT_EQ(battle->GetComponent<Client::BattleRound>()->Frames, 1);
}

TEST(CodeLoaderTest, AOneByteChangeInEitherModuleLoadsAndRegistersNothing)
{
    const EditorScope device(false);
    for (const char* module : {"HotDll_Model.dll", "HotDll_Hotfix.dll"})
    {
        CodeLoaderWorld world;
        CodeContent content = SampleCode();
        std::string changed = content.Files.at(module);
        changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x01);
        content.ChangedAfterSigning[module] = changed;
        world.Publish(content);

        const std::size_t types = TypeRegistry::Instance().GetTypes().size();
        const std::vector<std::string> loaded = HotUpdateRuntime::Process().LoadedModules();
        const std::size_t supplements = HotUpdateRuntime::Process().MetadataSupplements().size();
        const auto outcome = world.Run(world.loader.LoadDllAsync());
        ASSERT_TRUE(outcome.Done);
        EXPECT_THAT(outcome.FaultMessage(),
                    HasSubstr(std::string(module) + " is refused: the SHA-256 of its bytes is "));
        EXPECT_EQ(world.loader.model, nullptr);
        EXPECT_EQ(TypeRegistry::Instance().GetTypes().size(), types);
        EXPECT_EQ(HotUpdateRuntime::Process().LoadedModules(), loaded);
        EXPECT_EQ(HotUpdateRuntime::Process().MetadataSupplements().size(), supplements);
        EXPECT_TRUE(world.events.GetTypes().Empty());
    }
}

}  // namespace
}  // namespace Vyr
