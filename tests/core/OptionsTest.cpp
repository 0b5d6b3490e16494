/*
 * Checks that the listed fields of a default Options are zero or empty, that only one Options can
 * be registered at a time, and that chosen AppType values keep their numbers.
 */
#include <gtest/gtest.h>

#include "core/AppType.h"
#include "core/Options.h"
#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

TEST(OptionsTest, EveryFieldStartsAtZero)
{
    const Options options;
    EXPECT_EQ(options.AppType, AppType::Server);
    EXPECT_TRUE(options.StartConfig.empty());
    EXPECT_EQ(options.Process, 0);
    EXPECT_EQ(options.Develop, 0);
    EXPECT_EQ(options.LogLevel.load(), 0);
    EXPECT_EQ(options.Console.load(), 0);
    EXPECT_EQ(options.CreateScenes, 0);
    EXPECT_FALSE(options.IsLoadDllPbd);
    EXPECT_EQ(options.Platform, 0);
    EXPECT_EQ(options.MiniPlatform, 0);
}

TEST(OptionsTest, IsOneSingletonPerProcess)
{
    Options first;
    first.Register();
    Options second;
    EXPECT_THROW(second.Register(), Exception);
    EXPECT_EQ(Options::Instance(), &first);
    // Destroy clears the instance; left registered, it would make a later Register in this process
    // throw.
    first.Destroy();
    EXPECT_EQ(Options::Instance(), nullptr);
}

TEST(AppTypeTest, Values)
{
    EXPECT_EQ(static_cast<int>(AppType::Watcher), 1);
    EXPECT_EQ(static_cast<int>(AppType::Proto2CS), 4);
    EXPECT_EQ(static_cast<int>(AppType::BenchmarkServer), 6);
}

}  // namespace
}  // namespace Vyr
