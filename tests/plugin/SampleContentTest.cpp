#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/serialization/JsonHelper.h"
#include "loader/assets/FileOffsetDecryption.h"
#include "loader/config/PackageInfo.h"
#include "tests/loader/code/CodeLoaderWorld.h"

namespace Vyr
{
namespace
{

using Testing::CodeLoaderWorld;
using Testing::EditorScope;

// The build signs its sample content with a key of its own and puts the public half into the
// sample package configuration: the two must fit, with the modules of this very build.
TEST(SampleContentTest, TheBuildsBasePackageLoadsWithTheKeyOfTheSamplePackageConfiguration)
{
    const EditorScope device(false);
    CodeLoaderWorld world;
    const auto info =
        JsonHelper::FromJson<Client::PackageInfo>(Testing::ReadTextFile(VYR_SAMPLE_PACKAGE_INFO));
    ASSERT_TRUE(info.CodeSignKey.has_value());
    world.package.Info->CodeSignKey = info.CodeSignKey;
    world.Open(VYR_SAMPLE_PACKAGES_DIR, std::make_shared<Client::FileOffsetDecryption>());

    ASSERT_NO_FATAL_FAILURE(Testing::ExpectTheSampleGameLoads(world));
    EXPECT_NE(world.events.GetTypes().Find("Vyr.Entry"), nullptr);
}

}  // namespace
}  // namespace Vyr
