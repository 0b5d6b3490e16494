#include <dlfcn.h>
#include <elf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistry.h"
#include "host/hotload/HotUpdateRuntime.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "runtime/objects/StaticMethod.h"
#include "runtime/progress/PreProgress.h"
#include "samples/HotDll_Hotfix/BattleRound.h"
#include "samples/HotDll_Model/LoadingComponent.h"
#include "tests/plugin/SampleModules.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;
using HotUpdate::HotUpdateRuntime;
using testing::ElementsAre;
using Testing::FindScene;
using Testing::GameWorld;
using Testing::LoadModuleOnce;
using Testing::MessageOf;
using Testing::ReadModuleFile;
using Testing::SampleModules;

std::any CallEntry(const Assembly& assembly, std::string_view typeName, std::string_view methodName)
{
    return StaticMethod(assembly, typeName, methodName).Run();
}

/// Whether the dynamic linker holds a library under that name (a path or a SONAME).
bool IsMapped(const std::string& name)
{
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
    {
        dlclose(handle);
    }
    return handle != nullptr;
}

/// The SONAME the hotfix was linked against: the model's of this build, which the build wrote
/// beside the model.
std::string ModelSoname()
{
    const std::string model = VYR_MODULE_HOTDLL_MODEL;
    std::ifstream option(model.substr(0, model.rfind('/')) + "/HotDll_Model.soname.rsp");
    std::string line;
    std::getline(option, line);
    return line.substr(line.find('=') + 1);
}

/// The message of the InvalidOperationException that loading `bytes` as `name` throws.
std::string LoadFailure(const std::string& name, std::span<const std::byte> bytes)
{
    return MessageOf<InvalidOperationException>(
        [&]
        { static_cast<void>(HotUpdateRuntime::Process().LoadAssembly(name, bytes, ModuleSymbols::Local)); });
}

/// The module's bytes with one field of its ELF header changed.
template <typename T>
std::vector<std::byte> WithHeaderField(std::vector<std::byte> bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
    return bytes;
}

bool MapsShow(std::string_view text)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        if (line.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

TEST(HotUpdateModulesTest, AHotfixBindsOnlyToTheModelAlreadyLoaded)
{
    if (IsMapped(ModelSoname()))
    {
        GTEST_SKIP() << "the model is loaded already in this process";
    }
    // Nothing is looked up on disk: without the model in the process, the hotfix cannot load,
    // and its name stays free for the real load.
    const std::vector<std::byte> hotfix = ReadModuleFile(VYR_MODULE_HOTDLL_HOTFIX);
    const std::string failure = LoadFailure("HotDll_Hotfix.dll", hotfix);
    EXPECT_NE(failure.find("cannot load hot-update module HotDll_Hotfix.dll: "), std::string::npos)
        << failure;
    EXPECT_NE(failure.find(ModelSoname()), std::string::npos) << failure;

    const SampleModules modules;
    EXPECT_EQ(modules.Hotfix.Name(), "Vyr.Hotfix");
    EXPECT_TRUE(IsMapped(ModelSoname()));
}

TEST(HotUpdateModulesTest, TheHotfixCallsIntoTheModelAndTheCoreDispatchesBothModules)
{
    const SampleModules modules;
    GameWorld world;
    GameWorld::Events().Add(modules.Types());

    CallEntry(modules.Model, "Vyr.Entry", "Init");
    ASSERT_NE(Root::Instance(), nullptr);
    CallEntry(modules.Model, "Vyr.Entry", "Start");
    Scene* game = FindScene("Game");
    ASSERT_NE(game, nullptr);
    auto* loading = game->GetComponent<Client::LoadingComponent>();
    ASSERT_NE(loading, nullptr);
    // The awake system ran, and the start event reached the handlers of both modules in module order.
    EXPECT_EQ(loading->Progress, Client::LoadingComponent::StartProgress);
    EXPECT_THAT(loading->StartedBy, ElementsAre("model", "hotfix"));

    // The invoke handler answers the progress query.
    const auto progress =
        std::any_cast<PreProgress>(CallEntry(modules.Model, "Vyr.Entry", "GetLoadProgress"));
    EXPECT_EQ(progress.PrePro, 10);
    EXPECT_EQ(progress.PreText, "loading the game");

    // The loading timer counts seconds of frame time.
    world.Frame(600ms);
    EXPECT_EQ(loading->Seconds, 0);
    world.Frame(600ms);
    EXPECT_EQ(loading->Seconds, 1);

    // After End the update system runs the progress to 100, one step a frame.
    CallEntry(modules.Model, "Vyr.Entry", "End");
    std::vector<std::int32_t> seen;
    for (int frame = 0; frame < 4; ++frame)
    {
        world.Frame();
        seen.push_back(
            std::any_cast<PreProgress>(CallEntry(modules.Model, "Vyr.Entry", "GetLoadProgress")).PrePro);
    }
    EXPECT_THAT(seen, ElementsAre(40, 70, 100, 100));

    // The hotfix's entry makes its scene through the model, and the hotfix's system runs its round.
    CallEntry(modules.Hotfix, "Vyr.BattleTestEntry", "Start");
    Scene* battle = FindScene("Battle");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->SceneType(), SceneType::Battle);
    auto* round = battle->GetComponent<Client::BattleRound>();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->LoadingSeconds, 1);
    world.Frame();
    world.Frame();
    EXPECT_EQ(round->Frames, 2);
    EXPECT_TRUE(world.Lines("Error").empty());
    EXPECT_TRUE(world.Lines("Fatal").empty());
}

TEST(HotUpdateModulesTest, HotUpdateCodeIsLoadedOncePerProcessFromSealedMemoryFiles)
{
    const SampleModules modules;
    EXPECT_EQ(modules.Model.Name(), "Vyr.Model");
    const std::vector<std::string> loaded = HotUpdateRuntime::Process().LoadedModules();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "HotDll_Model.dll"), loaded.end());
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "HotDll_Hotfix.dll"), loaded.end());
    // Mapped from memory files named after the modules, not from the build folder.
    EXPECT_TRUE(MapsShow("/memfd:HotDll_Model.dll"));
    EXPECT_TRUE(MapsShow("/memfd:HotDll_Hotfix.dll"));
    EXPECT_FALSE(MapsShow(VYR_MODULE_HOTDLL_MODEL));

    const std::size_t types = TypeRegistry::Instance().GetTypes().size();
    for (const char* name : {"HotDll_Model.dll", "HotDll_Hotfix.dll"})
    {
        EXPECT_EQ(LoadFailure(name, ReadModuleFile(VYR_MODULE_HOTDLL_MODEL)),
                  std::string("hot-update module ") + name +
                      " is loaded already: hot-update code is loaded once per process");
    }
    EXPECT_EQ(TypeRegistry::Instance().GetTypes().size(), types);
    EXPECT_EQ(HotUpdateRuntime::Process().LoadedModules(), loaded);
}

TEST(HotUpdateModulesTest, ModulesThatCannotComeIntoForceAreRefusedAndRegisterNothing)
{
    const std::vector<std::byte> model = ReadModuleFile(VYR_MODULE_HOTDLL_MODEL);
    const std::string text = "MZ this is a text file, not a library";
    struct Case
    {
        const char* name;
        std::vector<std::byte> bytes;
        std::vector<std::string> faults;
        const char* soundType;
    };
    const std::vector<Case> cases = {
        {"HotDll_Broken_WrongAbi.dll",
         ReadModuleFile(VYR_MODULE_HOTDLL_BROKEN_WRONGABI),
         {"HotDll_Broken_WrongAbi.dll was built for assembly ABI " + std::to_string(AssemblyAbiVersion + 1) +
          ", this runtime has " + std::to_string(AssemblyAbiVersion)},
         nullptr},
        {"HotDll_Broken_RegistrationError.dll",
         ReadModuleFile(VYR_MODULE_HOTDLL_BROKEN_REGISTRATIONERROR),
         {"HotDll_Broken_RegistrationError.dll: the types of Vyr.Broken.RegistrationError cannot be "
          "registered: "
          "field Name registered twice in Vyr.BrokenRegistration.Hero"},
         "Vyr.BrokenRegistration.Hero"},
        {"NotALibrary.dll",
         {reinterpret_cast<const std::byte*>(text.data()),
          reinterpret_cast<const std::byte*>(text.data()) + text.size()},
         {"its bytes are not an ELF file"},
         nullptr},
        {"Empty.dll", {}, {"its bytes are not an ELF file"}, nullptr},
        {"TruncatedModel.dll",
         {model.begin(), model.begin() + 4096},
         {"its bytes are a truncated shared library: segment "},
         nullptr},
        {"OtherMachine.dll",
         WithHeaderField(model, offsetof(Elf64_Ehdr, e_machine), std::uint16_t{EM_S390}),
         {"its bytes are an ELF file for another machine"},
         nullptr},
        {"Relocatable.dll",
         WithHeaderField(model, offsetof(Elf64_Ehdr, e_type), std::uint16_t{ET_REL}),
         {"its bytes are an ELF file that is not a shared library"},
         nullptr},
        {"LostHeaders.dll",
         WithHeaderField(model, offsetof(Elf64_Ehdr, e_phoff), ~std::uint64_t{0xff}),
         {"its bytes are a shared library whose program headers lie outside its"},
         nullptr},
    };
    for (const Case& c : cases)
    {
        const std::size_t types = TypeRegistry::Instance().GetTypes().size();
        const std::vector<std::string> loaded = HotUpdateRuntime::Process().LoadedModules();
        const std::string failure = LoadFailure(c.name, c.bytes);
        EXPECT_EQ(failure.rfind(std::string("cannot load hot-update module ") + c.name + ": ", 0), 0U)
            << failure;
        for (const std::string& fault : c.faults)
        {
            EXPECT_NE(failure.find(fault), std::string::npos) << failure;
        }
        EXPECT_EQ(TypeRegistry::Instance().GetTypes().size(), types) << c.name;
        if (c.soundType != nullptr)
        {
            EXPECT_EQ(TypeRegistry::Instance().Find(c.soundType), nullptr) << c.name;
        }
        // A refused module takes no name: trying again meets the same fault, not the once rule.
        EXPECT_EQ(LoadFailure(c.name, c.bytes), failure);
        EXPECT_EQ(HotUpdateRuntime::Process().LoadedModules(), loaded) << c.name;
    }
}

TEST(HotUpdateModulesTest, ModulesThatLoadButCannotStartFailAtTheirStep)
{
    const SampleModules modules;
    GameWorld world;
    GameWorld::Events().Add(modules.Types());
    const std::size_t typesInForce = GameWorld::Events().GetTypes().Size();

    const Assembly& noEntry = LoadModuleOnce("HotDll_Broken_NoEntry.dll", VYR_MODULE_HOTDLL_BROKEN_NOENTRY);
    EXPECT_EQ(MessageOf<ArgumentException>([&] { StaticMethod init(noEntry, "Vyr.Entry", "Init"); }),
              "type Vyr.Entry not found in assembly Vyr.Broken.NoEntry");

    // The entry's own exception reaches the caller unchanged.
    const Assembly& throwing =
        LoadModuleOnce("HotDll_Broken_ThrowingInit.dll", VYR_MODULE_HOTDLL_BROKEN_THROWINGINIT);
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { CallEntry(throwing, "Vyr.Entry", "Init"); }),
              "the broken sample fails in Init");

    // Two invoke handlers under one key: the event system refuses the types and keeps its tables.
    const Assembly& duplicate =
        LoadModuleOnce("HotDll_Broken_DuplicateInvokeKey.dll", VYR_MODULE_HOTDLL_BROKEN_DUPLICATEINVOKEKEY);
    const TypeMap withDuplicate = AssemblyHelper::GetAssemblyTypes(
        {&CoreAssembly(), &LoaderAssembly(), &modules.Model, &modules.Hotfix, &duplicate});
    EXPECT_EQ(MessageOf<Exception>([&] { GameWorld::Events().Add(withDuplicate); }),
              "action type duplicate: PriceQuery 7");
    EXPECT_EQ(GameWorld::Events().GetTypes().Size(), typesInForce);
    EXPECT_EQ(GameWorld::Events().GetTypes().Find("Vyr.BrokenDuplicateInvokeKey.ListPrice"), nullptr);

    // The game still runs on the tables in force.
    CallEntry(modules.Model, "Vyr.Entry", "Init");
    CallEntry(modules.Model, "Vyr.Entry", "Start");
    EXPECT_EQ(std::any_cast<PreProgress>(CallEntry(modules.Model, "Vyr.Entry", "GetLoadProgress")).PrePro,
              10);
}

}  // namespace
}  // namespace Vyr
