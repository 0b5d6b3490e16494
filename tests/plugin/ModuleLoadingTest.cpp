#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/Assembly.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/AssemblyLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/InstanceQueueIndex.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr
{
namespace
{

/// The message of the InvalidOperationException that loading `path` throws ("" when it loads).
std::string LoadFailure(const std::string& path)
{
    try
    {
        static_cast<void>(LoadAssemblyModule(path));
    }
    catch (const InvalidOperationException& e)
    {
        return e.Message();
    }
    return "";
}

bool StillMapped(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
    {
        dlclose(handle);
    }
    return handle != nullptr;
}

TEST(ModuleLoadingTest, AModulesRegistrationsComeIntoForceWhenItIsOpened)
{
    // Mapping the module runs its static initialisers, which only collect (a repeated run finds
    // it mapped and applied already).
    const bool fresh = !StillMapped(VYR_FIXTURE_GADGETMODULE);
    ASSERT_NE(dlopen(VYR_FIXTURE_GADGETMODULE, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
    if (fresh)
    {
        EXPECT_EQ(TypeRegistry::Instance().Find("Vyr.FixtureGadget.Gadget"), nullptr);
    }

    const Assembly& assembly = LoadAssemblyModule(VYR_FIXTURE_GADGETMODULE);
    EXPECT_EQ(assembly.Name(), "Vyr.FixtureGadget");
    ASSERT_EQ(assembly.GetTypes().size(), 2U);
    const TypeInfo* gadget = TypeRegistry::Instance().Find("Vyr.FixtureGadget.Gadget");
    const TypeInfo* widget = TypeRegistry::Instance().Find("Vyr.FixtureGadget.Widget");
    ASSERT_NE(gadget, nullptr);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(assembly.GetTypes()[0], gadget);
    EXPECT_TRUE(widget->IsSubclassOf(*gadget));
    EXPECT_NE(widget->CreateInstance(), nullptr);
    ASSERT_NE(gadget->FindField("Size"), nullptr);

    // Loaded again: the same assembly, nothing registered twice.
    const std::size_t count = TypeRegistry::Instance().GetTypes().size();
    EXPECT_EQ(&LoadAssemblyModule(VYR_FIXTURE_GADGETMODULE), &assembly);
    EXPECT_EQ(TypeRegistry::Instance().GetTypes().size(), count);
}

TEST(ModuleLoadingTest, ABrokenModuleIsAClearErrorAndRegistersNothing)
{
    struct Case
    {
        const char* path;
        const char* soundType;
        std::vector<std::string> faults;
    };
    const auto cases = std::to_array<Case>({
        {VYR_FIXTURE_BROKENFIELDMODULE,
         "Vyr.FixtureBroken.Fine",
         {"field Name registered twice in Vyr.FixtureBroken.Doubled",
          "Vyr.FixtureBroken.Misnumbered: field number -1"}},
        {VYR_FIXTURE_DUPLICATETYPEMODULE,
         "Vyr.FixtureDuplicate.Fine",
         {"type registered twice: Vyr.FixtureDuplicate.TwiceAgain"}},
    });
    for (const Case& c : cases)
    {
        const std::size_t count = TypeRegistry::Instance().GetTypes().size();
        const std::string failure = LoadFailure(c.path);
        EXPECT_EQ(failure.rfind(c.path, 0), 0U) << failure;
        for (const std::string& fault : c.faults)
        {
            EXPECT_NE(failure.find(fault), std::string::npos) << failure;
        }
        // All or nothing: the sound type of the module is not registered either.
        EXPECT_EQ(TypeRegistry::Instance().GetTypes().size(), count) << c.path;
        EXPECT_EQ(TypeRegistry::Instance().Find(c.soundType), nullptr) << c.path;
        // And it stays broken.
        EXPECT_EQ(LoadFailure(c.path), failure);
    }
}

TEST(ModuleLoadingTest, ALibraryThatCannotBeMappedOrExportsNoEntryIsAClearError)
{
    const std::string missing = LoadFailure("/nonexistent/libnothing.so");
    EXPECT_EQ(missing.rfind("cannot load module /nonexistent/libnothing.so: ", 0), 0U) << missing;
    const std::string noEntry = LoadFailure(VYR_CORE_LIBRARY);
    EXPECT_EQ(noEntry, std::string(VYR_CORE_LIBRARY) + " exports no VyrModuleAssembly") << noEntry;
}

TEST(ModuleLoadingTest, ALoadedModuleStaysMappedForTheSystemsAndEntitiesOfTheFrameLoop)
{
    {
        Testing::RuntimeWorld world;
        const Assembly& assembly = LoadAssemblyModule(VYR_FIXTURE_TICKERMODULE);
        EventSystem& events = Testing::RuntimeWorld::Events();
        events.Add(AssemblyHelper::GetAssemblyTypes({&assembly}));
        const TypeInfo* tickerType = TypeRegistry::Instance().Find("Vyr.FixtureTicker.Ticker");
        ASSERT_NE(tickerType, nullptr);
        static_cast<void>(Testing::RuntimeWorld::TopScene().AddComponent(tickerType->Type()));
        EXPECT_EQ(events.QueueCount(InstanceQueueIndex::Update), 1U);
        Testing::RuntimeWorld::Frame();
        // A reload retires the first system objects, which the event system frees at close.
        events.Add(AssemblyHelper::GetAssemblyTypes({&assembly}));

        // Whoever drops the last handle of the module (here: ours, then the loader's) cannot
        // unmap it.
        void* handle = dlopen(VYR_FIXTURE_TICKERMODULE, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr);
        dlclose(handle);
        dlclose(handle);
        EXPECT_TRUE(StillMapped(VYR_FIXTURE_TICKERMODULE));
        Testing::RuntimeWorld::Frame();
        // The world closes the frame loop here: the tree and the retired systems go through the
        // module's code.
    }
    EXPECT_TRUE(StillMapped(VYR_FIXTURE_TICKERMODULE));
}

}  // namespace
}  // namespace Vyr
